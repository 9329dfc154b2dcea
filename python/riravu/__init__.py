"""Lengths, areas, volumes, angles and drawing scales between numbers and text.

The same code as the RiravuDezaz C++ library and its ``riravu`` tool, so a
script gets the texts and values the tool gives, bit for bit::

    >>> import riravu
    >>> riravu.format_length(66.5)
    '5\\' 6 1/2"'
    >>> riravu.read_length("5 ft 6 in")
    66.0

Lengths are in inches, areas in square inches, volumes in cubic inches,
angles in radians and scales are plain ratios. Every ``format_*`` takes a
number or an array-like of numbers (list, tuple, numpy array of any shape,
pandas Series) and every ``read_*``/``parse_*`` a str or an array-like of
str; array-likes come back as numpy arrays of the same shape (a Series as a
Series with its index). The loops run in C++ without the GIL.

Options take the tool's names and values (``format="decimal"``,
``unit="mm"``) or the members of the enums here (``LengthFormat.DECIMAL``).
"""

from __future__ import annotations

import enum
import functools
import math
import numbers
import os
import warnings
import weakref
from typing import Any, Callable, Dict, List, Optional, Tuple

import numpy as np

from riravu import _riravu

__version__: str = _riravu.version

__all__ = [
    "AngleFormatter", "AngleInfo", "AreaUnit", "LengthFormat", "LengthFormatter", "LengthInfo",
    "LengthUnit", "ParseError", "ReadCaution", "ReadCode", "ReadError", "ReadMode", "ReadWarning",
    "Units", "VolumeUnit", "format_angle", "format_area", "format_length", "format_scale",
    "format_volume", "load_translations", "parse_length", "read_angle", "read_area",
    "read_length", "read_scale", "read_volume", "set_decimal_separator", "__version__",
]


# ---- Options ---------------------------------------------------------------------


class LengthFormat(str, enum.Enum):
    """How a length is written: the values of the tool's ``--format``."""

    FEET_INCHES = "feet-inches"    # 5' 6 1/2"
    FRACTIONAL = "fractional"      # 66 1/2"
    DECIMAL_FEET = "decimal-feet"  # 5.54'
    DECIMAL = "decimal"            # 66.50" or 1689.10 mm, in the unit


class LengthUnit(str, enum.Enum):
    """The unit of decimal lengths: the values of the tool's ``--unit``."""

    IN = "in"
    FT = "ft"
    MM = "mm"
    CM = "cm"
    M = "m"
    YD = "yd"


class AreaUnit(str, enum.Enum):
    """The square unit of decimal areas (``--area-unit``)."""

    IN = "in"
    FT = "ft"
    MM = "mm"
    CM = "cm"
    M = "m"
    YD = "yd"


class VolumeUnit(str, enum.Enum):
    """The cubic unit, litres or US gallons of decimal volumes (``--volume-unit``)."""

    IN = "in"
    FT = "ft"
    MM = "mm"
    CM = "cm"
    M = "m"
    YD = "yd"
    L = "l"
    GAL = "gal"


class ReadMode(str, enum.Enum):
    """How much the typed readers accept (the tool's ``--mode``).

    ``compatible`` reads every text the library's own parsers read, with their
    values, and the wider typed grammar; ``field`` is what a dimension field
    should take from a person typing: half-typed texts are refused with
    ``ReadCode.INCOMPLETE``.
    """

    COMPATIBLE = "compatible"
    FIELD = "field"


class Units(str, enum.Enum):
    """The units of the settings model (LengthInfo, AngleInfo)."""

    IN = "in"
    FT = "ft"
    MM = "mm"
    CM = "cm"
    M = "m"
    PT = "pt"      # a point, 1/72 inch
    YD = "yd"
    RAD = "rad"
    DEG = "deg"
    GRAD = "grad"


class ReadCode(enum.IntEnum):
    """Why a typed reader refused a text; the values are the library's ReadCode."""

    OK = 0
    NUMBER_EXPECTED = 1
    UNKNOWN_UNIT = 2
    FRACTION_WITHOUT_NUMERATOR = 3
    DENOMINATOR_EXPECTED = 4
    ZERO_DENOMINATOR = 5
    NUMBER_WITHOUT_UNIT = 6
    NOT_DECIMAL_SEPARATOR = 7
    ONLY_PLUS_JOINS = 8
    UNEXPECTED_CHARACTER = 9
    OUT_OF_RANGE = 10
    NOT_AREA_UNIT = 11
    NOT_VOLUME_UNIT = 12
    OUT_OF_ORDER = 13
    NEGATIVE_SCALE = 14
    MORE_THAN_TWO_SIDES = 15
    UNIT_ON_ONE_SIDE_ONLY = 16
    ZERO_SCALE = 17
    INCOMPLETE = 18


class ReadCaution(enum.IntEnum):
    """A doubt about a text that was read all the same; the library's ReadCaution."""

    NONE = 0
    INCHES_OVER_FOOT = 1
    MINUTES_OVER_DEGREE = 2
    DOUBLED_FOOT_MARK = 3
    NO_DIGIT = 4


# The tool's option names and the library's values for them, from the tool's
# own tables.
_FORMATS: Dict[str, int] = dict(_riravu.formats)
_LENGTH_UNITS: Dict[str, int] = dict(_riravu.length_units)
_AREA_UNITS: Dict[str, int] = dict(_riravu.area_units)
_VOLUME_UNITS: Dict[str, int] = dict(_riravu.volume_units)
_MODES: Dict[str, int] = dict(_riravu.modes)
_INFO_UNITS = {"in": 0, "ft": 1, "mm": 2, "cm": 3, "m": 4, "pt": 5, "rad": 8, "deg": 9,
               "grad": 10, "yd": 11}
_ERRORS = ("raise", "coerce", "report")


def _choice(argument: str, value: Any, table: Dict[str, int], kind: type) -> int:
    """The library's value of an option given by name or enum member."""
    if isinstance(value, kind):
        return table[value.value]
    if isinstance(value, str) and not isinstance(value, enum.Enum):
        found = table.get(value.lower())
        if found is not None:
            return found
        raise ValueError(f"{argument}={value!r} is not one of: {', '.join(table)}")
    raise TypeError(f"{argument} must be a str or riravu.{kind.__name__}, "
                    f"not {type(value).__name__}")


def _name(table: Dict[str, int], kind: Any, value: int) -> Any:
    for name, number in table.items():
        if number == value:
            return kind(name)
    return value


def _precision(argument: str, value: Any, low: int = 0, high: int = 9) -> int:
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{argument} must be an int from {low} to {high}, "
                        f"not {type(value).__name__}")
    number = int(value)
    if not low <= number <= high:
        raise ValueError(f"{argument}={number} is out of range: {low} to {high}")
    return number


def _flag(argument: str, value: Any) -> bool:
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{argument} must be True or False, not {type(value).__name__}")
    return bool(value)


def _length_precision(format_value: int, precision: Any) -> int:
    """The tool's rule: sixteenths in the fraction formats, 2 decimals in the others."""
    fraction = format_value in (1, 3)
    if precision is None:
        return 4 if fraction else 2
    number = _precision("precision", precision)
    if fraction and number > 6:
        raise ValueError(f"a precision of {number} is beyond sixty-fourths: "
                         "feet-inches and fractional take 0 to 6")
    return number


@functools.lru_cache(maxsize=256)
def _settings(format_value: int = 1, unit: int = 0, precision: int = 4, area_unit: int = 0,
              area_precision: int = 2, volume_unit: int = 0, volume_precision: int = 2,
              suppress_units: bool = False, force_inches: bool = False,
              show_fraction: bool = False, angle_precision: int = 1,
              no_marker: bool = False) -> Any:
    return _riravu.Settings(format_value, unit, precision, area_unit, area_precision, volume_unit,
                            volume_precision, suppress_units, force_inches, show_fraction,
                            angle_precision, no_marker)


def _mode(mode: Any) -> int:
    return _choice("mode", mode, _MODES, ReadMode)


def _errors(errors: Any) -> str:
    if not isinstance(errors, str):
        raise TypeError(f"errors must be a str, one of: {', '.join(_ERRORS)}")
    if errors not in _ERRORS:
        raise ValueError(f"errors={errors!r} is not one of: {', '.join(_ERRORS)}")
    return errors


# ---- Errors and warnings -------------------------------------------------------------


def _quote(text: str) -> str:
    """The text in double quotes as the tool shows it: controls escaped, cut at 80 bytes."""
    data = text.encode("utf-8", "surrogatepass")
    cut = len(data) > 80
    if cut:
        end = 80
        while end > 0 and (data[end] & 0xC0) == 0x80:
            end -= 1
        data = data[:end]
    shown = []
    for c in data.decode("utf-8", "surrogatepass"):
        if c == "\n":
            shown.append("\\n")
        elif c == "\r":
            shown.append("\\r")
        elif c == "\t":
            shown.append("\\t")
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            shown.append(f"\\x{ord(c):02X}")
        else:
            shown.append(c)
    return '"' + "".join(shown) + ('"...' if cut else '"')


class ReadError(ValueError):
    """A text a typed reader cannot read.

    ``text`` is the text, ``code`` a ReadCode and ``reason`` its English text;
    ``text[position:position + length]`` is the part that could not be read
    (empty where something is missing), and ``column`` is ``position + 1``,
    the column the tool reports. Positions count the characters of the str.
    ``index`` is the place in the input of a vectorised call (None for one
    text). The message is the tool's:

    >>> try:
    ...     riravu.read_length("5 fx")
    ... except riravu.ReadError as e:
    ...     print(e, e.code.name, e.position, e.length)
    cannot read "5 fx" as a length: unknown unit "fx" at 3 UNKNOWN_UNIT 2 2
    """

    def __init__(self, text: str, noun: str, code: int, position: int, length: int,
                 index: Any = None) -> None:
        self.text = text
        self.noun = noun
        self.code = ReadCode(code)
        self.reason: str = _riravu.reason_text(code)
        self.position = position
        self.length = length
        self.column = position + 1
        self.index = index
        message = f"cannot read {_quote(text)} as {noun}: {self.reason}"
        if length > 0:
            message += " " + _quote(text[position:position + length])
        message += f" at {self.column}"
        if index is not None:
            message = f"texts[{index!r}]: {message}"
        super().__init__(message)


class ParseError(ValueError):
    """A text the library's own parser (parse_length) refuses; it tells no reason."""

    def __init__(self, text: str, noun: str, index: Any = None) -> None:
        self.text = text
        self.noun = noun
        self.index = index
        message = f"cannot read {_quote(text)} as {noun}"
        if index is not None:
            message = f"texts[{index!r}]: {message}"
        super().__init__(message)


class ReadWarning(UserWarning):
    """A text read with a caution (``5' 13"``): the value is returned, and this warns.

    ``caution`` is the ReadCaution of the first such text of the call, ``text``
    that text, ``index`` its place (None for one text) and ``count`` how many
    texts of the call had one. Silence it with
    ``warnings.simplefilter("ignore", riravu.ReadWarning)``.
    """

    def __init__(self, text: str, noun: str, caution: int, index: Any = None,
                 count: int = 1) -> None:
        self.text = text
        self.caution = ReadCaution(caution)
        self.index = index
        self.count = count
        message = f"{_quote(text)} read as {noun}: {_riravu.caution_text(caution)}"
        if index is not None:
            message = f"texts[{index!r}]: {message}"
            if count > 1:
                message += f" (and {count - 1} more texts with a caution)"
        super().__init__(message)


def _code_points(text: str, position16: int, length16: int) -> Tuple[int, int]:
    """A UTF-16 span of `text` as str indices."""
    if text.isascii() or all(ord(c) < 0x10000 for c in text):
        return position16, length16
    units = 0
    start = end = len(text)
    for i, c in enumerate(text):
        if units >= position16 and start == len(text):
            start = i
        if units >= position16 + length16:
            end = i
            break
        units += 2 if ord(c) >= 0x10000 else 1
    return start, max(0, end - start)


# ---- Vectorising ----------------------------------------------------------------------


def _is_series(value: Any) -> bool:
    return type(value).__module__.startswith("pandas") and hasattr(value, "index") and \
        hasattr(value, "to_numpy") and getattr(value, "ndim", 0) == 1


def _number(argument: str, value: Any) -> float:
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"{argument} must be a number, None or an array-like of numbers, "
                        f"not {type(value).__name__}")
    try:
        number = float(value)
    except OverflowError:
        raise ValueError(f"{argument}={value!r} is beyond the float range") from None
    if math.isinf(number):
        raise ValueError(f"{argument}={number} is not finite: only finite numbers and NaN "
                         "(written as None) are formatted")
    return number


def _numbers(argument: str, value: Any) -> np.ndarray:
    """An array-like of numbers as float64, None as NaN; strings and others refused."""
    if isinstance(value, np.ndarray):
        array = value
    else:
        if not hasattr(value, "__len__") and not hasattr(value, "__array__"):
            if not hasattr(value, "__iter__"):
                raise TypeError(f"{argument} must be a number, None or an array-like of "
                                f"numbers, not {type(value).__name__}")
            value = list(value)
        array = np.asarray(value, dtype=object if isinstance(value, (list, tuple)) else None)
    kind = array.dtype.kind
    if kind in "iuf":
        result = array.astype(np.float64, copy=False)
    elif kind == "O":
        flat = array.reshape(-1)
        out = np.empty(flat.shape[0], dtype=np.float64)
        for i, item in enumerate(flat.tolist()):
            if item is None:
                out[i] = math.nan
            elif isinstance(item, float):
                out[i] = item
            else:
                if isinstance(item, (bool, np.bool_)) or not isinstance(item, numbers.Real):
                    raise TypeError(f"{argument}[{i}] must be a number or None, "
                                    f"not {type(item).__name__}")
                try:
                    out[i] = float(item)
                except OverflowError:
                    raise ValueError(f"{argument}[{i}]={item!r} is beyond the float range") \
                        from None
        result = out.reshape(array.shape)
    else:
        raise TypeError(f"{argument} must hold numbers, not {array.dtype} values")
    infinite = np.isinf(result)
    if infinite.any():
        where = np.unravel_index(int(np.argmax(infinite)), result.shape)
        index = where[0] if len(where) == 1 else where
        raise ValueError(f"{argument}[{index}]={result[where]} is not finite: only finite "
                         "numbers and NaN (written as None) are formatted")
    return result


def _format(kind: int, value: Any, settings: Any) -> Any:
    if value is None:
        return None
    if isinstance(value, numbers.Number) and not isinstance(value, (complex, np.complexfloating)):
        number = _number("value", value)
        if math.isnan(number):
            return None
        return _riravu.format_one(settings, kind, number)
    if isinstance(value, (str, bytes, bytearray, numbers.Number)):
        raise TypeError(f"value must be a number, None or an array-like of numbers, "
                        f"not {type(value).__name__}")
    series = value if _is_series(value) else None
    array = _numbers("value", series.to_numpy(dtype=np.float64, na_value=np.nan)
                     if series is not None and series.dtype.kind in "iufb" else value)
    flat = np.ascontiguousarray(array).reshape(-1)
    result = _riravu.format_many(settings, kind, flat, list(array.shape))
    if series is not None:
        return type(series)(result, index=series.index, name=series.name)
    return result


def _index_of(flat: int, shape: Tuple[int, ...], series: Any) -> Any:
    if series is not None:
        return series.index[flat]
    if len(shape) <= 1:
        return flat
    return tuple(int(i) for i in np.unravel_index(flat, shape))


def _read(kind: int, strict: bool, text: Any, settings: Any, mode: Any, errors: Any,
          noun: str) -> Any:
    mode_value = 0 if strict else _mode(mode)
    errors = _errors(errors)
    if isinstance(text, str):
        ok, value, code, position, length, _column, caution = _riravu.read_one(
            settings, kind, strict, mode_value, text)
        if ok:
            if caution:
                warnings.warn(ReadWarning(text, noun, caution), stacklevel=3)
            return (value, []) if errors == "report" else value
        error: ValueError
        if strict:
            error = ParseError(text, noun)
        else:
            start, count = _code_points(text, position, length)
            error = ReadError(text, noun, code, start, count)
        if errors == "raise":
            try:
                raise error
            finally:
                del error  # no cycle through this frame's locals
        return (math.nan, [(0, error)]) if errors == "report" else math.nan
    if text is None or (isinstance(text, float) and math.isnan(text)):
        return (math.nan, []) if errors == "report" else math.nan
    if isinstance(text, (bytes, bytearray)):
        raise TypeError("text must be a str or an array-like of str, not bytes "
                        "(decode it first)")
    series = text if _is_series(text) else None
    shape: Tuple[int, ...]
    if series is not None:
        # pandas' own missing value (pd.NA of a "string" column) counts as None.
        items: Any = series.to_numpy(dtype=object, na_value=None)
        shape = items.shape
    elif isinstance(text, (list, tuple)):
        items = text
        shape = (len(text),)
    elif isinstance(text, np.ndarray):
        if text.dtype.kind not in "OU":
            raise TypeError(f"texts must hold str, not {text.dtype} values")
        shape = text.shape
        if not text.dtype.isnative:
            # The reader takes the str units in this machine's byte order.
            text = text.astype(text.dtype.newbyteorder("="))
        items = np.ascontiguousarray(text).reshape(-1)
    elif isinstance(text, numbers.Number) or not hasattr(text, "__iter__"):
        raise TypeError(f"text must be a str or an array-like of str, not {type(text).__name__}")
    else:
        items = list(text)
        shape = (len(items),)
    values, failures, cautions = _riravu.read_many(settings, kind, strict, mode_value, items,
                                                   "texts")
    if cautions:
        at, caution = cautions[0]
        warnings.warn(ReadWarning(_item(items, at), noun, caution, _index_of(at, shape, series),
                                  len(cautions)), stacklevel=3)
    reports: List[Tuple[Any, ValueError]] = []
    if failures and errors != "coerce":
        for at, code, position, length, _column in failures:
            original = _item(items, at)
            index = _index_of(at, shape, series)
            if strict:
                error = ParseError(original, noun, index)
            else:
                start, count = _code_points(original, position, length)
                error = ReadError(original, noun, code, start, count, index)
            if errors == "raise":
                try:
                    raise error
                finally:
                    del error  # no cycle through this frame's locals
            reports.append((index, error))
    values = values.reshape(shape)
    result: Any = values
    if series is not None:
        result = type(series)(values, index=series.index, name=series.name)
    return (result, reports) if errors == "report" else result


def _item(items: Any, at: int) -> str:
    item = items[at]
    return str(item)


# ---- Lengths ----------------------------------------------------------------------------


def _length_settings(format: Any, unit: Any, precision: Any, suppress_units: Any,
                     force_inches: Any, show_fraction: Any, no_marker: Any) -> Any:
    format_value = _choice("format", format, _FORMATS, LengthFormat)
    return _settings(format_value, _choice("unit", unit, _LENGTH_UNITS, LengthUnit),
                     _length_precision(format_value, precision), 0, 2, 0, 2,
                     _flag("suppress_units", suppress_units), _flag("force_inches", force_inches),
                     _flag("show_fraction", show_fraction), 1, _flag("no_marker", no_marker))


def _format_length(value: Any, /, *, format: Any = "feet-inches", unit: Any = "in",
                   precision: Any = None, suppress_units: Any = False, force_inches: Any = False,
                   show_fraction: Any = False, no_marker: Any = False) -> Any:
    return _format(0, value, _length_settings(format, unit, precision, suppress_units,
                                              force_inches, show_fraction, no_marker))


_format_length.__doc__ = """\
format_length(value, /, *, format='feet-inches', unit='in', precision=None, \
suppress_units=False, force_inches=False, show_fraction=False, no_marker=False)
--

Writes a length in inches as text, as ``riravu length format`` does.

value: a number, None, or an array-like of numbers (list, tuple, numpy array
of any shape, pandas Series). A number gives a str; an array-like a numpy
array of str of its shape (dtype object, with None, where it holds NaN or
None), a Series a Series with its index. NaN and None give None;
infinities raise ValueError.

format: 'feet-inches' (default), 'fractional', 'decimal-feet' or 'decimal'
(or a LengthFormat); unit: 'in', 'ft', 'mm', 'cm', 'm' or 'yd', the unit of
the decimal format; precision: the power of two of the inch fraction in
feet-inches and fractional (0 to 6, default 4: sixteenths), decimals in the
others (0 to 9, default 2). suppress_units leaves the mark off decimal and
fractional lengths, force_inches writes 5' 0" for whole feet, show_fraction
a zero fraction. A value the precision rounds is marked "~ ", unless
no_marker (the tool's --no-marker).

>>> riravu.format_length(66.5)
'5\\' 6 1/2"'
>>> riravu.format_length(12.5, format="decimal", unit="mm", precision=1)
'317.5 mm'
>>> riravu.format_length([12.0, 11.97, None])
array(["1'", "~ 1'", None], dtype=object)
"""

_format_length.__name__ = _format_length.__qualname__ = "format_length"

#: Writes a length in inches as text; see help(riravu.format_length).
format_length = _riravu.make_format_length(_format_length)


def parse_length(text: Any, /, *, format: Any = "feet-inches", unit: Any = "in",
                 errors: Any = "raise") -> Any:
    """Reads a length with the library's own parser, as ``riravu length parse --strict``.

    Only the notations the library writes and its parser has always read
    (``5' 6 1/2"``, ``66.5"``, ``1.5 m``); ``12 ft`` is refused, with a
    ParseError (a ValueError). The unit of a bare number follows the format:
    ``unit`` in 'decimal', feet in 'decimal-feet', inches otherwise.
    text and errors as for read_length.

    >>> riravu.parse_length("5' 6 1/2\\"")
    66.5
    >>> riravu.parse_length("12 ft")
    Traceback (most recent call last):
    riravu.ParseError: cannot read "12 ft" as a length
    """
    settings = _settings(_choice("format", format, _FORMATS, LengthFormat),
                         _choice("unit", unit, _LENGTH_UNITS, LengthUnit))
    return _read(0, True, text, settings, "compatible", errors, "a length")


def read_length(text: Any, /, *, format: Any = "feet-inches", unit: Any = "in",
                mode: Any = "compatible", errors: Any = "raise") -> Any:
    """Reads a typed length into inches, as ``riravu length parse`` does.

    Reads what people type: ``5 ft 6 in``, ``6-1/2"``, ``1′11⅜″``,
    ``1 m 20 cm``, ``1' 2" + 1/4"`` and everything parse_length reads. A bare
    number counts in ``unit`` in the 'decimal' format, in feet in
    'decimal-feet', in inches otherwise. mode: 'compatible' (default) or
    'field' (a dimension field: half-typed texts refused), or a ReadMode.

    text: a str (gives a float), None or NaN (gives NaN), or an array-like
    of str (list, tuple, numpy array, pandas Series; None and NaN items give
    NaN), which gives a float64 array of its shape (a Series a Series).
    errors: 'raise' (default: a ReadError for the first text not read,
    naming its index), 'coerce' (NaN for it) or 'report' (a tuple of the
    values, NaN where not read, and a list of (index, ReadError)). A text
    read with a caution warns with a ReadWarning.

    >>> riravu.read_length("5 ft 6 in")
    66.0
    >>> riravu.read_length(["5' 6 1/2\\"", "12 mm", None], format="decimal")
    array([66.5       ,  0.47244094,         nan])
    >>> riravu.read_length(["1'", "5 fx"], errors="report")
    (array([12., nan]), [(1, ReadError('texts[1]: cannot read "5 fx" as a length: \
unknown unit "fx" at 3'))])
    """
    settings = _settings(_choice("format", format, _FORMATS, LengthFormat),
                         _choice("unit", unit, _LENGTH_UNITS, LengthUnit))
    return _read(0, False, text, settings, mode, errors, "a length")


# ---- Areas and volumes -------------------------------------------------------------------


def format_area(value: Any, /, *, format: Any = "feet-inches", area_unit: Any = "in",
                area_precision: Any = 2, suppress_units: Any = False) -> Any:
    """Writes an area in square inches as text, as ``riravu area format``.

    The display unit follows the length format: feet-inches shows square
    inches below one square foot and square feet from there, decimal-feet
    square feet, fractional square inches, decimal ``area_unit`` ('in', 'ft',
    'mm', 'cm', 'm', 'yd' or an AreaUnit). area_precision: decimals, 0 to 9
    (default 2); suppress_units leaves the unit off. value as for
    format_length.

    >>> riravu.format_area(288.0)
    '2 ft²'
    >>> riravu.format_area(10000.0, format="decimal", area_unit="m")
    '6.45 m²'
    """
    settings = _settings(_choice("format", format, _FORMATS, LengthFormat), 0, 4,
                         _choice("area_unit", area_unit, _AREA_UNITS, AreaUnit),
                         _precision("area_precision", area_precision), 0, 2,
                         _flag("suppress_units", suppress_units))
    return _format(1, value, settings)


def read_area(text: Any, /, *, format: Any = "feet-inches", area_unit: Any = "in",
              mode: Any = "compatible", errors: Any = "raise") -> Any:
    """Reads a typed area into square inches, as ``riravu area parse``.

    ``2 ft²``, ``2 sq ft``, ``2 SF``, ``1.5 m2``; a bare number counts in
    square feet in 'decimal-feet', in ``area_unit`` in 'decimal', in square
    inches otherwise. text, mode and errors as for read_length.

    >>> riravu.read_area("2 sq ft")
    288.0
    """
    settings = _settings(_choice("format", format, _FORMATS, LengthFormat), 0, 4,
                         _choice("area_unit", area_unit, _AREA_UNITS, AreaUnit))
    return _read(1, False, text, settings, mode, errors, "an area")


def format_volume(value: Any, /, *, format: Any = "feet-inches", volume_unit: Any = "in",
                  volume_precision: Any = 2, suppress_units: Any = False) -> Any:
    """Writes a volume in cubic inches as text, as ``riravu volume format``.

    As format_area, with cubic units; in the 'decimal' format volume_unit may
    also be 'l' (litres) or 'gal' (US gallons), or a VolumeUnit.

    >>> riravu.format_volume(3456.0)
    '2 ft³'
    >>> riravu.format_volume(100, format="decimal", volume_unit="l")
    '1.64 L'
    """
    settings = _settings(_choice("format", format, _FORMATS, LengthFormat), 0, 4, 0, 2,
                         _choice("volume_unit", volume_unit, _VOLUME_UNITS, VolumeUnit),
                         _precision("volume_precision", volume_precision),
                         _flag("suppress_units", suppress_units))
    return _format(2, value, settings)


def read_volume(text: Any, /, *, format: Any = "feet-inches", volume_unit: Any = "in",
                mode: Any = "compatible", errors: Any = "raise") -> Any:
    """Reads a typed volume into cubic inches, as ``riravu volume parse``.

    ``3 cu ft``, ``1 ft³``, ``1.5 L``, ``2 gal``; a bare number as for
    read_area. text, mode and errors as for read_length.

    >>> riravu.read_volume("2 gal")
    462.0
    """
    settings = _settings(_choice("format", format, _FORMATS, LengthFormat), 0, 4, 0, 2,
                         _choice("volume_unit", volume_unit, _VOLUME_UNITS, VolumeUnit))
    return _read(2, False, text, settings, mode, errors, "a volume")


# ---- Angles and scales --------------------------------------------------------------------


def format_angle(value: Any, /, *, precision: Any = 1, no_marker: Any = False) -> Any:
    """Writes an angle in radians as degrees, as ``riravu angle format``.

    precision: decimals of degrees, 0 to 9 (default 1); no_marker leaves
    the "~ " of a rounded angle off. value as for format_length.

    >>> riravu.format_angle(0.7853981633974483)
    '45.0'
    >>> riravu.format_angle(1.0, precision=0)
    '~ 57'
    """
    return _format(3, value, _settings(angle_precision=_precision("precision", precision),
                                       no_marker=_flag("no_marker", no_marker)))


def read_angle(text: Any, /, *, mode: Any = "compatible", errors: Any = "raise") -> Any:
    """Reads a typed angle into radians, as ``riravu angle parse``.

    Degrees (``45``, ``30°``, ``30°15'30"``), a slope ``1:12``, a grade
    ``8%``, radians ``1.5 rad``; in the 'field' mode ``4/12`` is a roof
    pitch. text, mode and errors as for read_length.

    >>> riravu.read_angle("30°15'30\\"")
    0.5281075428326176
    """
    return _read(3, False, text, _settings(), mode, errors, "an angle")


def format_scale(value: Any, /, *, architectural: Any = False, no_marker: Any = False) -> Any:
    """Writes a drawing scale as a ratio, as ``riravu scale format``.

    With architectural=True a common architectural or engineering scale is
    written as two lengths (``1/4" = 1'-0"``), any other as the ratio;
    no_marker leaves the "~ " of a rounded ratio off. value as for
    format_length.

    >>> riravu.format_scale(0.01)
    '1:100'
    >>> riravu.format_scale(1 / 48, architectural=True)
    '1/4" = 1\\'-0"'
    """
    return _format(5 if _flag("architectural", architectural) else 4, value,
                   _settings(no_marker=_flag("no_marker", no_marker)))


def read_scale(text: Any, /, *, mode: Any = "compatible", errors: Any = "raise") -> Any:
    """Reads a drawing scale, as ``riravu scale parse``.

    ``1:100``, ``1/4" = 1'-0"``, ``1 cm = 1 m``, ``0.01``, ``50%``. text,
    mode and errors as for read_length.

    >>> riravu.read_scale("1/4\\" = 1'-0\\"") == 1 / 48
    True
    """
    return _read(4, False, text, _settings(), mode, errors, "a scale")


# ---- Formatter objects --------------------------------------------------------------------


class LengthFormatter:
    """The settings of length, area and volume text, with the operations on them.

    The keyword arguments and properties are those of format_length,
    format_area and format_volume; precision None means the format's default
    (4 in the fraction formats, 2 in the decimal ones). Changing a property
    changes the text of the next call.

    >>> f = riravu.LengthFormatter(format="decimal", unit="mm", precision=1)
    >>> f.format(12.5)
    '317.5 mm'
    >>> f.read("12 in")
    12.0
    >>> f.unit = "cm"; f.format(12.5)
    '~ 31.8 cm'
    """

    def __init__(self, *, format: Any = "feet-inches", unit: Any = "in", precision: Any = None,
                 area_unit: Any = "in", area_precision: Any = 2, volume_unit: Any = "in",
                 volume_precision: Any = 2, suppress_units: Any = False,
                 force_inches: Any = False, show_fraction: Any = False,
                 no_marker: Any = False) -> None:
        self._format = _choice("format", format, _FORMATS, LengthFormat)
        self._unit = _choice("unit", unit, _LENGTH_UNITS, LengthUnit)
        self._precision = _length_precision(self._format, precision)
        self._precision_given = precision is not None
        self._area_unit = _choice("area_unit", area_unit, _AREA_UNITS, AreaUnit)
        self._area_precision = _precision("area_precision", area_precision)
        self._volume_unit = _choice("volume_unit", volume_unit, _VOLUME_UNITS, VolumeUnit)
        self._volume_precision = _precision("volume_precision", volume_precision)
        self._suppress_units = _flag("suppress_units", suppress_units)
        self._force_inches = _flag("force_inches", force_inches)
        self._show_fraction = _flag("show_fraction", show_fraction)
        self._no_marker = _flag("no_marker", no_marker)

    @classmethod
    def _from_fields(cls, fields: Tuple[Any, ...]) -> "LengthFormatter":
        f = cls()
        (f._format, f._unit, f._precision, f._area_unit, f._area_precision, f._volume_unit,
         f._volume_precision, f._suppress_units, f._force_inches, f._show_fraction, _,
         f._no_marker) = fields
        f._precision_given = True
        return f

    def _settings(self) -> Any:
        return _settings(self._format, self._unit, self._precision, self._area_unit,
                         self._area_precision, self._volume_unit, self._volume_precision,
                         self._suppress_units, self._force_inches, self._show_fraction, 1,
                         self._no_marker)

    @property
    def length_format(self) -> LengthFormat:
        """The length format (a LengthFormat), the ``format=`` of the constructor.

        Named so beside the method format(); set it by name or member.
        """
        return _name(_FORMATS, LengthFormat, self._format)  # type: ignore[no-any-return]

    @length_format.setter
    def length_format(self, value: Any) -> None:
        self._format = _choice("format", value, _FORMATS, LengthFormat)
        self._precision = _length_precision(
            self._format, self._precision if self._precision_given else None)

    @property
    def unit(self) -> LengthUnit:
        """The unit of the decimal format (a LengthUnit)."""
        return _name(_LENGTH_UNITS, LengthUnit, self._unit)  # type: ignore[no-any-return]

    @unit.setter
    def unit(self, value: Any) -> None:
        self._unit = _choice("unit", value, _LENGTH_UNITS, LengthUnit)

    @property
    def precision(self) -> int:
        """Fraction bits (fraction formats) or decimals (decimal formats)."""
        return self._precision

    @precision.setter
    def precision(self, value: Any) -> None:
        self._precision = _length_precision(self._format, value)
        self._precision_given = value is not None

    @property
    def area_unit(self) -> AreaUnit:
        """The square unit of decimal areas (an AreaUnit)."""
        return _name(_AREA_UNITS, AreaUnit, self._area_unit)  # type: ignore[no-any-return]

    @area_unit.setter
    def area_unit(self, value: Any) -> None:
        self._area_unit = _choice("area_unit", value, _AREA_UNITS, AreaUnit)

    @property
    def area_precision(self) -> int:
        """Decimals of areas, 0 to 9."""
        return self._area_precision

    @area_precision.setter
    def area_precision(self, value: Any) -> None:
        self._area_precision = _precision("area_precision", value)

    @property
    def volume_unit(self) -> VolumeUnit:
        """The cubic unit, litres or gallons of decimal volumes (a VolumeUnit)."""
        return _name(_VOLUME_UNITS, VolumeUnit, self._volume_unit)  # type: ignore[no-any-return]

    @volume_unit.setter
    def volume_unit(self, value: Any) -> None:
        self._volume_unit = _choice("volume_unit", value, _VOLUME_UNITS, VolumeUnit)

    @property
    def volume_precision(self) -> int:
        """Decimals of volumes, 0 to 9."""
        return self._volume_precision

    @volume_precision.setter
    def volume_precision(self, value: Any) -> None:
        self._volume_precision = _precision("volume_precision", value)

    @property
    def suppress_units(self) -> bool:
        """Leave the unit text off."""
        return self._suppress_units

    @suppress_units.setter
    def suppress_units(self, value: Any) -> None:
        self._suppress_units = _flag("suppress_units", value)

    @property
    def force_inches(self) -> bool:
        """Write whole feet as 5' 0" rather than 5'."""
        return self._force_inches

    @force_inches.setter
    def force_inches(self, value: Any) -> None:
        self._force_inches = _flag("force_inches", value)

    @property
    def show_fraction(self) -> bool:
        """Write a zero fraction (6 0/2", 2.00')."""
        return self._show_fraction

    @show_fraction.setter
    def show_fraction(self, value: Any) -> None:
        self._show_fraction = _flag("show_fraction", value)

    @property
    def no_marker(self) -> bool:
        """Leave the "~ " of a rounded length off."""
        return self._no_marker

    @no_marker.setter
    def no_marker(self, value: Any) -> None:
        self._no_marker = _flag("no_marker", value)

    @property
    def step(self) -> float:
        """The length the precision rounds to, in inches (1/16 by default).

        >>> riravu.LengthFormatter(format="decimal", unit="mm", precision=1).step
        0.003937007874015749
        """
        step = self._settings().step()
        if self._format == 0:
            step /= (1.0, 1 / 12, 25.4, 2.54, 0.0254, 1 / 36)[self._unit]
        return float(step)

    def format(self, value: Any) -> Any:
        """format_length with these settings.

        >>> riravu.LengthFormatter().format([66.5, 12.0])
        array(['5\\' 6 1/2"', "1'"], dtype='<U9')
        """
        return _format(0, value, self._settings())

    def parse(self, text: Any, *, errors: Any = "raise") -> Any:
        """parse_length with these settings.

        >>> riravu.LengthFormatter().parse("5'6\\"")
        66.0
        """
        return _read(0, True, text, self._settings(), "compatible", errors, "a length")

    def read(self, text: Any, *, mode: Any = "compatible", errors: Any = "raise") -> Any:
        """read_length with these settings.

        >>> riravu.LengthFormatter(format="decimal", unit="mm").read("100")
        3.937007874015748
        """
        return _read(0, False, text, self._settings(), mode, errors, "a length")

    def format_area(self, value: Any) -> Any:
        """format_area with these settings.

        >>> riravu.LengthFormatter().format_area(288.0)
        '2 ft²'
        """
        return _format(1, value, self._settings())

    def read_area(self, text: Any, *, mode: Any = "compatible", errors: Any = "raise") -> Any:
        """read_area with these settings.

        >>> riravu.LengthFormatter().read_area("2 ft²")
        288.0
        """
        return _read(1, False, text, self._settings(), mode, errors, "an area")

    def format_volume(self, value: Any) -> Any:
        """format_volume with these settings.

        >>> riravu.LengthFormatter().format_volume(1728.0)
        '1 ft³'
        """
        return _format(2, value, self._settings())

    def read_volume(self, text: Any, *, mode: Any = "compatible", errors: Any = "raise") -> Any:
        """read_volume with these settings.

        >>> riravu.LengthFormatter().read_volume("1 ft³")
        1728.0
        """
        return _read(2, False, text, self._settings(), mode, errors, "a volume")

    def __repr__(self) -> str:
        return (f"LengthFormatter(format={self.length_format.value!r}, unit={self.unit.value!r}, "
                f"precision={self._precision}, area_unit={self.area_unit.value!r}, "
                f"area_precision={self._area_precision}, "
                f"volume_unit={self.volume_unit.value!r}, "
                f"volume_precision={self._volume_precision}, "
                f"suppress_units={self._suppress_units}, force_inches={self._force_inches}, "
                f"show_fraction={self._show_fraction}, no_marker={self._no_marker})")

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, LengthFormatter):
            return NotImplemented
        return self._settings().fields() == other._settings().fields()

    __hash__ = None  # type: ignore[assignment]


class AngleFormatter:
    """The settings of angle text: decimals of degrees.

    >>> riravu.AngleFormatter(precision=2).format(0.5)
    '~ 28.65'
    """

    def __init__(self, *, precision: Any = 1, no_marker: Any = False) -> None:
        self._precision = _precision("precision", precision)
        self._no_marker = _flag("no_marker", no_marker)

    @property
    def precision(self) -> int:
        """Decimals of degrees, 0 to 9."""
        return self._precision

    @precision.setter
    def precision(self, value: Any) -> None:
        self._precision = _precision("precision", value)

    @property
    def no_marker(self) -> bool:
        """Leave the "~ " of a rounded angle off."""
        return self._no_marker

    @no_marker.setter
    def no_marker(self, value: Any) -> None:
        self._no_marker = _flag("no_marker", value)

    def format(self, value: Any) -> Any:
        """format_angle with these settings.

        >>> riravu.AngleFormatter().format(0.7853981633974483)
        '45.0'
        """
        return _format(3, value, _settings(angle_precision=self._precision,
                                           no_marker=self._no_marker))

    def read(self, text: Any, *, mode: Any = "compatible", errors: Any = "raise") -> Any:
        """read_angle (the settings do not change what is read).

        >>> riravu.AngleFormatter().read("45°")
        0.7853981633974485
        """
        return _read(3, False, text, _settings(), mode, errors, "an angle")

    def __repr__(self) -> str:
        return f"AngleFormatter(precision={self._precision}, no_marker={self._no_marker})"


# ---- The settings model --------------------------------------------------------------------

_CHANGES = {
    "quorin::units::UnitsInfo::kFormatChanged": "format",
    "quorin::units::UnitsInfo::kUnitsChanged": "units",
    "quorin::units::UnitsInfo::kPrecisionChanged": "precision",
    "quorin::units::UnitsInfo::kOptionsChanged": "options",
}


class _Info:
    _info: Any

    @property
    def format(self) -> LengthFormat:
        """The format (a LengthFormat); setting it tells the observers ("format")."""
        return _name(_FORMATS, LengthFormat, self._info.get_format())  # type: ignore

    @format.setter
    def format(self, value: Any) -> None:
        self._info.set_format(_choice("format", value, _FORMATS, LengthFormat), True)

    @property
    def units(self) -> Any:
        """The unit in effect (a Units); setting it tells the observers ("units")."""
        return _name(_INFO_UNITS, Units, self._info.get_units())

    @units.setter
    def units(self, value: Any) -> None:
        self._info.set_units(_choice("units", value, _INFO_UNITS, Units), True)

    @property
    def precision(self) -> int:
        """The precision, capped at max_precision; setting it tells the observers."""
        return int(self._info.get_precision())

    @precision.setter
    def precision(self, value: Any) -> None:
        self._info.set_precision(_precision("precision", value, -1000, 1000), True)

    def _option(which: int, doc: str) -> Any:  # type: ignore[misc]
        def get(self: "_Info") -> bool:
            return bool(self._info.get_options()[which])

        def put(self: "_Info", value: Any) -> None:
            self._info.set_option(which, _flag("option", value))

        return property(get, put, doc=doc)

    suppress_units_display = _option(0, "Stored for the caller; tells no observer.")
    suppress_dashes_display = _option(1, "Stored for the caller; tells no observer.")
    force_units_display = _option(2, "Stored for the caller; tells no observer.")
    show_fraction = _option(3, "Stored for the caller; tells no observer.")
    suppress_approximate_display = _option(4, "Write no \"~ \" marker (read by formatter()).")
    del _option

    @property
    def max_precision(self) -> int:
        """The finest precision the format and unit allow."""
        return int(self._info.max_precision())

    @property
    def step(self) -> float:
        """The step of the precision, in internal units."""
        return float(self._info.step())

    @property
    def units_scale(self) -> float:
        """Internal units in one unit of the settings."""
        return float(self._info.units_scale())

    def round(self, amount: float) -> float:
        """The amount rounded to the step, half-way going up."""
        return float(self._info.round(_number("amount", amount)))

    def closest_precision(self, amount: float) -> int:
        """The precision, 0 to 7, whose step lies nearest to the amount."""
        return int(self._info.closest_precision(_number("amount", amount)))

    def add_observer(self, callback: Callable[[Any, str], None]) -> int:
        """Calls ``callback(info, what)`` on every change that is announced.

        ``what`` is "format", "units" or "precision". Returns a token for
        remove_observer. An exception the callback raises passes through the
        setter. The object holds the callback until it is removed or the
        object is deleted.
        """
        if not callable(callback):
            raise TypeError(f"callback must be callable, not {type(callback).__name__}")
        me = weakref.ref(self)

        def tell(name: str) -> None:
            info = me()
            if info is not None:
                callback(info, _CHANGES.get(name, name))

        return int(self._info.add_observer(tell))

    def remove_observer(self, token: int) -> bool:
        """Stops the observer of the token; False when it was not one of this object's."""
        return bool(self._info.remove_observer(_precision("token", token, -2**31, 2**31 - 1)))


class LengthInfo(_Info):
    """The units settings of lengths, as an application keeps them, with observers.

    Decimal inches, precision 2 when new. Properties: format, units,
    precision and the display options; formatter() gives a LengthFormatter
    with the same settings.

    >>> info = riravu.LengthInfo()
    >>> seen = []
    >>> token = info.add_observer(lambda info, what: seen.append(what))
    >>> info.format = "feet-inches"; info.precision = 3
    >>> seen
    ['format', 'precision']
    >>> info.formatter().format(66.5)
    '5\\' 6 1/2"'
    """

    def __init__(self) -> None:
        self._info = _riravu.LengthInfo()

    def formatter(self) -> LengthFormatter:
        """A LengthFormatter with these settings (the library's MakeLengthFormatter).

        suppress_approximate_display becomes its no_marker.
        """
        return LengthFormatter._from_fields(
            _riravu.length_info_settings(self._info, 1).fields())

    def __repr__(self) -> str:
        return (f"LengthInfo(format={self.format.value!r}, units={self.units!r}, "
                f"precision={self.precision})")


class AngleInfo(_Info):
    """The units settings of angles, with observers. Radians, precision 4 when new.

    >>> info = riravu.AngleInfo()
    >>> info.units = "deg"; info.precision = 2
    >>> info.formatter().format(0.5)
    '~ 28.65'
    """

    def __init__(self) -> None:
        self._info = _riravu.AngleInfo()

    def formatter(self) -> AngleFormatter:
        """An AngleFormatter with these settings (the library's MakeAngleFormatter)."""
        fields = _riravu.angle_info_settings(self._info).fields()
        f = AngleFormatter()
        f._precision = int(fields[-2])
        f._no_marker = bool(fields[-1])
        return f

    def __repr__(self) -> str:
        return f"AngleInfo(units={self.units!r}, precision={self.precision})"


# ---- Process-wide settings ---------------------------------------------------------------


def set_decimal_separator(separator: Optional[str]) -> bool:
    """Chooses the decimal separator every text uses: '.', ',' or None (the locale's).

    The library latches the separator the first time anything reads or
    writes a number: True when it was still free, False (and nothing
    changed) after that. Call it before anything else.

    >>> riravu.set_decimal_separator(",")   # first thing in the program
    True
    """
    if separator is None:
        return bool(_riravu.set_decimal_separator(0))
    if not isinstance(separator, str):
        raise TypeError(f"separator must be '.', ',' or None, not {type(separator).__name__}")
    if separator not in (".", ","):
        raise ValueError(f"separator={separator!r} is not one of: '.', ','")
    return bool(_riravu.set_decimal_separator(ord(separator)))


def load_translations(path: "str | os.PathLike[str]") -> List[str]:
    """Installs the unit labels of a gettext .po file, as ``riravu --translations``.

    Each translated msgid ("Abbreviation for feet") becomes the label the
    library shows and reads for it, in every thread, from the next call on.
    The file must be UTF-8. Returns the keys installed; a key the library
    does not use warns (UserWarning, the tool's warning text). A file that cannot be opened raises
    OSError, one that is not a valid .po file ValueError, and nothing is
    installed then.

    >>> riravu.load_translations("labels.po")   # msgid "Abbreviation for feet" msgstr "pi"
    ['Abbreviation for feet']
    >>> riravu.format_area(288.0)
    '2 pi²'
    """
    name = os.fspath(path)
    if not isinstance(name, str):
        raise TypeError("path must be a str or os.PathLike of str")
    error, error_number, keys, problems = _riravu.load_translations(name)
    if error:
        if error_number:
            raise OSError(error_number, os.strerror(error_number), name)
        raise ValueError(error)
    for problem in problems:
        warnings.warn(problem, UserWarning, stacklevel=2)
    return list(keys)

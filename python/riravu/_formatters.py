"""The functions that write values and read texts, and the formatter objects.

The functions are the compiled module's own entry points (one number or one
str never leaves C++); here they get their docstrings, with a signature made
from the core's option table, so that help() and inspect.signature list
exactly the options the core has for each.
"""

from __future__ import annotations

import enum
import textwrap
from typing import Any, Dict, Tuple

from riravu import _arrays, _errors, _riravu
from riravu._options import ENUMS, KINDS, PARSE, READ, WRITE, enum_of, keywords, option

_riravu.connect({"format_values": _arrays.format_values, "read_texts": _arrays.read_texts,
                 "read_error": _errors.read_error, "warn_caution": _errors.warn_caution,
                 "enums": ENUMS})


def _signature(name: str, kind: str, op: int, argument: str) -> str:
    shown = []
    for keyword in keywords(kind, op):
        shown.append(f"{keyword}={'False' if option(keyword, kind).type == 'flag' else 'None'}")
    if op != WRITE:
        shown.append("errors='raise'")
    return f"{name}({argument}, /, *, {', '.join(shown)})\n--\n\n"


def _options_text(kind: str, op: int) -> str:
    """The options of a function as the core's table tells them, for its docstring."""
    lines = ["Options (the core's; None, or False for a flag, is the default):"]
    for keyword in keywords(kind, op):
        o = option(keyword, kind)
        if o.type == "choice":
            own = enum_of(keyword, kind)
            what = ", ".join(repr(c) for c in o.choices)
            if own is not None:
                what += f" or a riravu.{own.__name__}"
        else:
            what = "0 to 9" if o.type == "count" else "True or False"
        lines.append(textwrap.fill(f"{keyword}: {what}. {o.help}.", width=76, initial_indent="  ",
                                   subsequent_indent="    "))
    return "\n".join(lines)


def _function(name: str, kind: str, op: int, doc: str) -> Any:
    argument = "value" if op == WRITE else "text"
    doc = doc.replace("{options}", _options_text(kind, op))
    return _riravu.make_function(name, _signature(name, kind, op, argument) + doc, "riravu")


_READING = """\
text: a str (gives a float), None or NaN (gives NaN), or an array-like of
str (list, tuple, numpy array, masked array, pandas Series; None, NaN and
masked items give NaN), which gives a float64 array of its shape (a Series a
Series). errors: 'raise' (the
default: a ReadError for the first text not read, naming its index),
'coerce' (NaN for it) or 'report' (a tuple of the values, NaN where not
read, and a list of (index, ReadError)). A text read with a caution warns
with a ReadWarning."""

_WRITING = """\
value: a number, None, or an array-like of numbers (list, tuple, numpy
array of any shape, masked array, pandas Series). A number gives a str; an
array-like a numpy array of str of its shape (dtype object, with None, where
it holds NaN, None or a masked item), a Series a Series with its index. NaN
and None give None; an infinity, or a value whose text no number can hold,
raises ValueError with the core's message. An option left None (or False)
is the core's default."""

format_length = _function("format_length", "length", WRITE, f"""\
Writes a length in inches as text, as ``riravu length format`` does.

A unit alone means the decimal format; the precision is the power of two of
the inch fraction in feet-inches and fractional (0 to 6, default 4:
sixteenths), decimals in the others (default 2).

{{options}}

{_WRITING}

>>> riravu.format_length(66.5)
'5\\' 6 1/2"'
>>> riravu.format_length(12.5, unit="mm")
'317.50 mm'
>>> riravu.format_length(12.5, format="decimal", unit="mm", precision=1)
'317.5 mm'
>>> riravu.format_length([12.0, 11.97, None])
array(["1'", "~ 1'", None], dtype=object)
""")

format_area = _function("format_area", "area", WRITE, f"""\
Writes an area in square inches as text, as ``riravu area format``.

The display unit follows the length format: feet-inches shows square inches
below one square foot and square feet from there, decimal-feet square feet,
fractional square inches, decimal the area unit (an area unit alone means
the decimal format).

{{options}}

{_WRITING}

>>> riravu.format_area(288.0)
'2 ft²'
>>> riravu.format_area(10000.0, area_unit="m")
'6.45 m²'
""")

format_volume = _function("format_volume", "volume", WRITE, f"""\
Writes a volume in cubic inches as text, as ``riravu volume format``.

As format_area, with cubic units, litres or US gallons.

{{options}}

{_WRITING}

>>> riravu.format_volume(3456.0)
'2 ft³'
>>> riravu.format_volume(100, volume_unit="l")
'1.64 L'
""")

format_angle = _function("format_angle", "angle", WRITE, f"""\
Writes an angle in radians as degrees, as ``riravu angle format``.

{{options}}

{_WRITING}

>>> riravu.format_angle(0.7853981633974483)
'45.0'
>>> riravu.format_angle(1.0, precision=0)
'~ 57'
""")

format_scale = _function("format_scale", "scale", WRITE, f"""\
Writes a drawing scale as a ratio, as ``riravu scale format``.

{{options}}

{_WRITING}

>>> riravu.format_scale(0.01)
'1:100'
>>> riravu.format_scale(1 / 48, architectural=True)
'1/4" = 1\\'-0"'
""")

read_length = _function("read_length", "length", READ, f"""\
Reads a typed length into inches, as ``riravu length parse`` does.

Reads what people type: ``5 ft 6 in``, ``6-1/2"``, ``1′11⅜″``, ``1 m 20
cm``, ``1' 2" + 1/4"`` and what parse_length reads. A bare number counts in
``unit`` in the 'decimal' format (a unit alone means it), in feet in
'decimal-feet', in inches otherwise.

{{options}}

{_READING}

>>> riravu.read_length("5 ft 6 in")
66.0
>>> riravu.read_length("100", unit="mm")
3.937007874015748
>>> riravu.read_length(["5' 6 1/2\\"", "12 mm", None])
array([66.5       ,  0.47244094,         nan])
>>> riravu.read_length(["1'", "5 fx"], errors="report")
(array([12., nan]), [(1, ReadError('texts[1]: cannot read "5 fx" as a length: \
unknown unit "fx" at 3'))])
""")

parse_length = _function("parse_length", "length", PARSE, """\
Reads a length with the library's own parser: read_length(text, strict=True).

Only the notations the library writes and its parser has always read
(``5' 6 1/2"``, ``66.5"``, ``1.5 m``); ``12 ft`` is refused with a
ParseError (a ReadError whose code is NOT_ACCEPTED). The unit of a bare
number follows the format: ``unit`` in 'decimal', feet in 'decimal-feet',
inches otherwise. text and errors as for read_length.

{options}

>>> riravu.parse_length("5' 6 1/2\\"")
66.5
>>> riravu.parse_length("12 ft")
Traceback (most recent call last):
riravu.ParseError: cannot read "12 ft" as a length
""")

read_area = _function("read_area", "area", READ, f"""\
Reads a typed area into square inches, as ``riravu area parse``.

``2 ft²``, ``2 sq ft``, ``2 SF``, ``1.5 m2``; a bare number counts in square
feet in 'decimal-feet', in ``area_unit`` in 'decimal' (an area unit alone
means it), in square inches otherwise.

{{options}}

{_READING}

>>> riravu.read_area("2 sq ft")
288.0
""")

read_volume = _function("read_volume", "volume", READ, f"""\
Reads a typed volume into cubic inches, as ``riravu volume parse``.

``3 cu ft``, ``1 ft³``, ``1.5 L``, ``2 gal``; a bare number as for
read_area, in ``volume_unit``.

{{options}}

{_READING}

>>> riravu.read_volume("2 gal")
462.0
""")

read_angle = _function("read_angle", "angle", READ, f"""\
Reads a typed angle into radians, as ``riravu angle parse``.

Degrees (``45``, ``30°``, ``30°15'30"``), a slope ``1:12``, a grade ``8%``,
radians ``1.5 rad``; in the field mode ``4/12`` is a roof pitch.

{{options}}

{_READING}

>>> riravu.read_angle("30°15'30\\"")
0.5281075428326176
""")

read_scale = _function("read_scale", "scale", READ, f"""\
Reads a drawing scale, as ``riravu scale parse``.

``1:100``, ``1/4" = 1'-0"``, ``1 cm = 1 m``, ``0.01``, ``50%``.

{{options}}

{_READING}

>>> riravu.read_scale("1/4\\" = 1'-0\\"") == 1 / 48
True
""")

_WRITERS = {"length": format_length, "area": format_area, "volume": format_volume,
            "angle": format_angle, "scale": format_scale}
_READERS = {"length": read_length, "area": read_area, "volume": read_volume,
            "angle": read_angle, "scale": read_scale}


# ---- Formatter objects -------------------------------------------------------------


class _Formatter:
    """Options kept for the functions of some kinds; what they mean is the core's."""

    __slots__ = ("_options",)
    _KINDS: Tuple[str, ...] = ()

    def __init__(self, **options: Any) -> None:
        taken = self._taken()
        for name in options:
            if name not in taken:
                raise TypeError(f"{type(self).__name__}() got an unexpected keyword "
                                f"argument {name!r}")
        given = {k: v for k, v in options.items() if v is not None}
        self._check(given)
        self._options: Dict[str, Any] = given

    @classmethod
    def _taken(cls) -> Tuple[str, ...]:
        names: Dict[str, None] = {}
        for kind in cls._KINDS:
            for op in (WRITE, READ):
                names.update(dict.fromkeys(keywords(kind, op)))
        return tuple(names)

    @staticmethod
    def _subset(options: Dict[str, Any], kind: str, op: int) -> Dict[str, Any]:
        taken = keywords(kind, op)
        return {k: v for k, v in options.items() if k in taken}

    def _check(self, options: Dict[str, Any]) -> None:
        first = self._KINDS[0]
        for kind in self._KINDS:
            for op in (WRITE, READ):
                subset = self._subset(options, kind, op)
                if kind != first:
                    # A choice only the first kind has (format="engineering" of
                    # a length) is kept, and refused where another kind's
                    # function is called with it (format_area).
                    subset = {k: v for k, v in subset.items()
                              if not self._first_kind_s_only(k, v, kind)}
                _riravu.settings(KINDS.index(kind), op, subset)

    @classmethod
    def _first_kind_s_only(cls, name: str, value: Any, kind: str) -> bool:
        own, first = option(name, kind), option(name, cls._KINDS[0])
        if own is first or own.type != "choice" or not isinstance(value, str):
            return False
        name = (value.value if isinstance(value, enum.Enum) else value).lower()
        return name not in own.choices and name in first.choices

    def _settings(self, kind: str, op: int) -> Any:
        return _riravu.settings(KINDS.index(kind), op, self._subset(self._options, kind, op))

    def _effective(self, name: str) -> Any:
        for kind in self._KINDS:
            for op in (WRITE, READ):
                if name in keywords(kind, op):
                    value = self._settings(kind, op).effective()[name]
                    if value is None:
                        # An option these settings do not tell (a dash but
                        # in engineering lengths): as given, a flag False.
                        given = self._options.get(name)
                        if given is None and option(name, kind).type == "flag":
                            return False
                        return given
                    own = enum_of(name, kind)
                    return own(value) if own is not None else value
        raise AttributeError(name)

    def _set(self, name: str, value: Any) -> None:
        options = dict(self._options)
        if value is None:
            options.pop(name, None)
        else:
            options[name] = value
        self._check(options)
        self._options = options

    def _write(self, kind: str, value: Any) -> Any:
        return _WRITERS[kind](value, **self._subset(self._options, kind, WRITE))

    def _read(self, kind: str, text: Any, given: Dict[str, Any]) -> Any:
        options = self._subset(self._options, kind, READ)
        options.update({k: v for k, v in given.items() if v is not None})
        return _READERS[kind](text, **options)

    def __eq__(self, other: object) -> bool:
        if type(other) is not type(self):
            return NotImplemented
        assert isinstance(other, _Formatter)
        return all(self._settings(k, op).effective() == other._settings(k, op).effective()
                   for k in self._KINDS for op in (WRITE, READ))

    __hash__ = None  # type: ignore[assignment]

    def __repr__(self) -> str:
        shown = ", ".join(f"{k}={(v.value if isinstance(v, enum.Enum) else v)!r}"
                          for k, v in self._options.items())
        return f"{type(self).__name__}({shown})"


def _option_property(name: str, doc: str) -> Any:
    def get(self: _Formatter) -> Any:
        return self._effective(name)

    def put(self: _Formatter, value: Any) -> None:
        self._set(name, value)

    return property(get, put, doc=doc)


class LengthFormatter(_Formatter):
    """Options of length, area and volume text, kept, with the operations on them.

    The keyword arguments are the options of format_length, format_area,
    format_volume and their readers; a property of each reads the value in
    effect (the core's default where none was given) and sets it (None: back
    to the default). The length format is the property ``length_format``
    (``format`` is the method).

    >>> f = riravu.LengthFormatter(format="decimal", unit="mm", precision=1)
    >>> f.format(12.5)
    '317.5 mm'
    >>> f.read("12 in")
    12.0
    >>> f.unit = "cm"; f.format(12.5)
    '~ 31.8 cm'
    """

    __slots__ = ()
    _KINDS = ("length", "area", "volume")

    @property
    def step(self) -> float:
        """The length the precision rounds to, in inches (1/16 by default).

        NaN for the scientific format, whose step follows the exponent.

        >>> riravu.LengthFormatter(unit="mm", precision=1).step
        0.003937007874015748
        """
        return float(self._settings("length", WRITE).step())

    def format(self, value: Any) -> Any:
        """format_length with these options.

        >>> riravu.LengthFormatter().format([66.5, 12.0])
        array(['5\\' 6 1/2"', "1'"], dtype='<U9')
        """
        return self._write("length", value)

    def parse(self, text: Any, *, errors: Any = "raise") -> Any:
        """parse_length with these options.

        >>> riravu.LengthFormatter().parse("5'6\\"")
        66.0
        """
        return parse_length(text, **self._subset(self._options, "length", PARSE), errors=errors)

    def read(self, text: Any, *, mode: Any = None, strict: Any = None,
             errors: Any = "raise") -> Any:
        """read_length with these options (mode and strict, when given, for this call).

        >>> riravu.LengthFormatter(unit="mm").read("100")
        3.937007874015748
        """
        return self._read("length", text, {"mode": mode, "strict": strict, "errors": errors})

    def format_area(self, value: Any) -> Any:
        """format_area with these options.

        >>> riravu.LengthFormatter().format_area(288.0)
        '2 ft²'
        """
        return self._write("area", value)

    def read_area(self, text: Any, *, mode: Any = None, strict: Any = None,
                  errors: Any = "raise") -> Any:
        """read_area with these options.

        >>> riravu.LengthFormatter().read_area("2 ft²")
        288.0
        """
        return self._read("area", text, {"mode": mode, "strict": strict, "errors": errors})

    def format_volume(self, value: Any) -> Any:
        """format_volume with these options.

        >>> riravu.LengthFormatter().format_volume(1728.0)
        '1 ft³'
        """
        return self._write("volume", value)

    def read_volume(self, text: Any, *, mode: Any = None, strict: Any = None,
                    errors: Any = "raise") -> Any:
        """read_volume with these options.

        >>> riravu.LengthFormatter().read_volume("1 ft³")
        1728.0
        """
        return self._read("volume", text, {"mode": mode, "strict": strict, "errors": errors})


class AngleFormatter(_Formatter):
    """Options of angle text, kept, as format_angle and read_angle take them.

    The angle format is the property ``angle_format`` (``format`` is the
    method); the others are properties of their names.

    >>> riravu.AngleFormatter(precision=2).format(0.5)
    '~ 28.65'
    """

    __slots__ = ()
    _KINDS = ("angle",)

    def format(self, value: Any) -> Any:
        """format_angle with these options.

        >>> riravu.AngleFormatter().format(0.7853981633974483)
        '45.0'
        """
        return self._write("angle", value)

    def read(self, text: Any, *, mode: Any = None, strict: Any = None,
             errors: Any = "raise") -> Any:
        """read_angle with these options.

        >>> riravu.AngleFormatter().read("45°")
        0.7853981633974485
        """
        return self._read("angle", text, {"mode": mode, "strict": strict, "errors": errors})


def _properties(cls: Any, renamed: Dict[str, str]) -> None:
    for name in cls._taken():
        setattr(cls, renamed.get(name, name), _option_property(name, option(name, cls._KINDS[0]).help))


_properties(LengthFormatter, {"format": "length_format"})
_properties(AngleFormatter, {"format": "angle_format"})

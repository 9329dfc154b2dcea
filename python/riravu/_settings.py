"""Settings: the library's settings model (LengthInfo, AngleInfo) and the process-wide ones.

The process-wide settings are the decimal separator, which the library
latches on first use, and the translations of the unit labels, read from a
.po file by the core's reader (the tool's --translations).
"""

from __future__ import annotations

import numbers
import os
import warnings
import weakref
from typing import Any, Callable, List, Optional

import numpy as np

from riravu import _riravu
from riravu._formatters import AngleFormatter, LengthFormatter
from riravu._options import LengthFormat, choice_value, info_unit, info_unit_name, option

_CHANGES = {
    "quorin::units::UnitsInfo::kFormatChanged": "format",
    "quorin::units::UnitsInfo::kUnitsChanged": "units",
    "quorin::units::UnitsInfo::kPrecisionChanged": "precision",
    "quorin::units::UnitsInfo::kOptionsChanged": "options",
}


def _whole(argument: str, value: Any, low: int, high: int) -> int:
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


def _amount(argument: str, value: Any) -> float:
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, numbers.Real):
        raise TypeError(f"{argument} must be a number, not {type(value).__name__}")
    return float(value)


def _format_name(value: int) -> Any:
    for name, number in zip(option("format", "length").choices, option("format", "length").values):
        if number == value:
            return LengthFormat(name)
    return value


class _Info:
    __slots__ = ("_info", "__weakref__")
    _info: Any

    @property
    def format(self) -> Any:
        """The format (a LengthFormat); setting it tells the observers ("format")."""
        return _format_name(self._info.get_format())

    @format.setter
    def format(self, value: Any) -> None:
        self._info.set_format(choice_value("format", "length", value), True)

    @property
    def units(self) -> Any:
        """The unit in effect (a Units); setting it tells the observers ("units")."""
        return info_unit_name(self._info.get_units())

    @units.setter
    def units(self, value: Any) -> None:
        self._info.set_units(info_unit(value), True)

    @property
    def precision(self) -> int:
        """The precision, capped at max_precision; setting it tells the observers."""
        return int(self._info.get_precision())

    @precision.setter
    def precision(self, value: Any) -> None:
        self._info.set_precision(_whole("precision", value, -1000, 1000), True)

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
        return float(self._info.round(_amount("amount", amount)))

    def closest_precision(self, amount: float) -> int:
        """The precision, 0 to 7, whose step lies nearest to the amount."""
        return int(self._info.closest_precision(_amount("amount", amount)))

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
        return bool(self._info.remove_observer(_whole("token", token, -2**31, 2**31 - 1)))


class LengthInfo(_Info):
    """The units settings of lengths, as an application keeps them, with observers.

    Decimal inches, precision 2 when new. Properties: format, units,
    precision and the display options (no others: assigning any other name
    is an AttributeError); formatter() gives a LengthFormatter with the same
    settings.

    >>> info = riravu.LengthInfo()
    >>> seen = []
    >>> token = info.add_observer(lambda info, what: seen.append(what))
    >>> info.format = "feet-inches"; info.precision = 3
    >>> seen
    ['format', 'precision']
    >>> info.formatter().format(66.5)
    '5\\' 6 1/2"'
    """

    __slots__ = ()

    def __init__(self) -> None:
        self._info = _riravu.LengthInfo()

    def formatter(self) -> LengthFormatter:
        """A LengthFormatter with these settings (the library's MakeLengthFormatter).

        suppress_approximate_display becomes its no_marker.
        """
        effective = _riravu.length_info_settings(self._info).effective()
        return LengthFormatter(**{k: effective[k] for k in LengthFormatter._taken()
                                  if k not in ("mode", "strict") and effective[k] is not None})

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

    __slots__ = ()

    def __init__(self) -> None:
        self._info = _riravu.AngleInfo()

    def formatter(self) -> AngleFormatter:
        """An AngleFormatter with these settings (the library's MakeAngleFormatter)."""
        effective = _riravu.angle_info_settings(self._info).effective()
        return AngleFormatter(precision=effective["precision"],
                              no_marker=effective["no_marker"])

    def __repr__(self) -> str:
        return f"AngleInfo(units={self.units!r}, precision={self.precision})"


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
    does not use warns (UserWarning, the tool's warning text). A file that
    cannot be opened raises OSError, one that is not a valid .po file
    ValueError, and nothing is installed then.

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

"""The options: the core's table, the enums of its choices, the keywords of each function.

Everything here is read from the compiled module, which has it from the core
(frontend/options.h): the option names (Python spells ``area-unit`` as
``area_unit``), the choices of each and which operations of which kinds take
it. Nothing here decides what an option means.
"""

from __future__ import annotations

import enum
import functools
from typing import Any, Dict, List, NamedTuple, Tuple

from riravu import _riravu


class Option(NamedTuple):
    """One row of the core's option table."""

    name: str                   # the core's (and the tool's) name: "area-unit"
    python_name: str            # the keyword: "area_unit"
    type: str                   # "choice", "count" or "flag"
    choices: Tuple[str, ...]    # the names of a choice, in the core's order
    values: Tuple[int, ...]     # the library's values of those choices
    writes: Tuple[str, ...]     # the kinds whose writing takes it
    reads: Tuple[str, ...]      # the kinds whose reading takes it
    help: str


OPTIONS: Tuple[Option, ...] = tuple(Option(*row) for row in _riravu.options())
KINDS: Tuple[str, ...] = tuple(_riravu.kinds())


@functools.lru_cache(maxsize=None)
def option(name: str, kind: str) -> Option:
    """The option of keyword `name` for `kind`: two may share a name ("format" of
    lengths and of angles); without one the kind takes, the first of the name."""
    named = [o for o in OPTIONS if o.python_name == name]
    for o in named:
        if kind in o.writes or kind in o.reads:
            return o
    return named[0]

# The operations of a public function, as the compiled module numbers them.
WRITE, READ, PARSE = 0, 1, 2


@functools.lru_cache(maxsize=None)
def keywords(kind: str, op: int) -> Tuple[str, ...]:
    """The option keywords a function of `kind` and `op` takes, in the core's order.

    parse_length is read_length with the strict parser: it takes neither
    ``strict`` nor ``mode``. Kept per (kind, op): the formatter objects ask
    on every call.
    """
    found: List[str] = []
    for o in OPTIONS:
        if op == PARSE and o.name in ("mode", "strict"):
            continue
        if kind in (o.writes if op == WRITE else o.reads):
            found.append(o.python_name)
    return tuple(found)


class _Listed(enum.EnumMeta):
    """The enums' type: help() shows their members, not every method of str or int."""

    def __dir__(cls) -> List[str]:
        return ["__class__", "__doc__", "__module__", *cls._member_names_]


class _Choice(str, enum.Enum, metaclass=_Listed):
    """The choices of an option: each member is also its name as a str."""


class _Number(enum.IntEnum, metaclass=_Listed):
    """A number of the core's, by name."""


def _member(name: str) -> str:
    return name.upper().replace("-", "_")


def _choices(name: str, keyword: str, kind: str, doc: str) -> Any:
    members = [(_member(c), c) for c in option(keyword, kind).choices]
    made = _Choice(name, members, module="riravu", qualname=name)  # type: ignore[call-overload]
    made.__doc__ = doc
    return made


def _numbers(name: str, names: List[str], doc: str) -> Any:
    made = _Number(name, [(_member(n), i) for i, n in enumerate(names)],  # type: ignore[call-overload]
                   module="riravu", qualname=name)
    made.__doc__ = doc
    return made


LengthFormat = _choices("LengthFormat", "format", "length", """How a length is written (``format=``).

FEET_INCHES 5' 6 1/2", FRACTIONAL 66 1/2", DECIMAL_FEET 5.54', DECIMAL 66.50"
or 1689.10 mm, in the unit; the core's table has the others.""")
LengthUnit = _choices("LengthUnit", "unit", "length", "The unit of decimal lengths (``unit=``).")
AreaUnit = _choices("AreaUnit", "area_unit", "area",
                    "The square unit of decimal areas (``area_unit=``).")
VolumeUnit = _choices("VolumeUnit", "volume_unit", "volume",
                      "The cubic unit, litres or US gallons of decimal volumes (``volume_unit=``).")
AngleFormat = _choices("AngleFormat", "format", "angle",
                       "How an angle is written (``format=`` of format_angle; DEGREES by default).")
ReadMode = _choices("ReadMode", "mode", "length", """How typed text is read (``mode=``; FIELD by default).

FIELD is what a dimension field should take from a person typing: half-typed
texts are refused (ReadCode.INCOMPLETE), ``12''`` is 12 inches. COMPATIBLE
reads every text the library's own parsers read, with their values
(``12''`` as 12 feet), and the wider typed grammar.""")

# The enum of each choice option that has one, by the option's place in the
# core's table (the compiled module checks a member against it). The format
# of areas and volumes takes LengthFormat's members of its four formats.
ENUMS: Dict[int, Any] = {OPTIONS.index(option(name, kind)): enum for name, kind, enum in (
    ("format", "length", LengthFormat), ("format", "area", LengthFormat),
    ("unit", "length", LengthUnit),
    ("area_unit", "area", AreaUnit), ("volume_unit", "volume", VolumeUnit),
    ("format", "angle", AngleFormat), ("mode", "length", ReadMode))}


def enum_of(name: str, kind: str) -> Any:
    """The enum of keyword `name` for `kind`, or None."""
    return ENUMS.get(OPTIONS.index(option(name, kind)))

ReadCode = _numbers("ReadCode", _riravu.code_names(), """Why a text was not read (ReadError.code).

The values are the core's codes; 1 to 18 and 22 are the typed readers' own.""")
ReadCaution = _numbers("ReadCaution", _riravu.caution_names(),
                       "A doubt about a text that was read all the same (ReadWarning.caution).")

_INFO_UNITS: Dict[str, int] = dict(_riravu.info_units)
Units = _Choice("Units", [(_member(n), n) for n in _INFO_UNITS],  # type: ignore[call-overload]
                module="riravu", qualname="Units")
Units.__doc__ = "The units of the settings model (LengthInfo.units, AngleInfo.units)."


def choice_value(name: str, kind: str, value: Any) -> int:
    """The library's value of a choice given by name or member, as the core checks it."""
    o = option(name, kind)
    own = enum_of(name, kind)
    if not isinstance(value, str) or isinstance(value, enum.Enum) and not isinstance(value, own):
        raise TypeError(f"{name} must be a str or riravu.{own.__name__}, "
                        f"not {type(value).__name__}")
    # The core refuses a name it does not know, with its message.
    _riravu.settings(KINDS.index(kind), WRITE if kind in o.writes else READ, {name: value})
    return o.values[[c.lower() for c in o.choices].index(value.lower())]


def info_unit(value: Any) -> int:
    """The settings model's value of a unit given by name or Units member."""
    if isinstance(value, str) and not isinstance(value, enum.Enum) or isinstance(value, Units):
        found = _INFO_UNITS.get(str(value.value if isinstance(value, Units) else value).lower())
        if found is not None:
            return found
        raise ValueError(f"units={value!r} is not one of: {', '.join(_INFO_UNITS)}")
    raise TypeError(f"units must be a str or riravu.Units, not {type(value).__name__}")


def info_unit_name(value: int) -> Any:
    for name, number in _INFO_UNITS.items():
        if number == value:
            return Units(name)
    return value

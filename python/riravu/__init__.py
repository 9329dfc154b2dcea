"""Lengths, areas, volumes, angles and drawing scales between numbers and text.

The same core as the RiravuDezaz C++ library's ``riravu`` tool, so a script
gets the texts, values and messages the tool gives, bit for bit::

    >>> import riravu
    >>> riravu.format_length(66.5)
    '5\\' 6 1/2"'
    >>> riravu.read_length("5 ft 6 in")
    66.0

Lengths are in inches, areas in square inches, volumes in cubic inches,
angles in radians and scales are plain ratios.

Functions: format_length, format_area, format_volume, format_angle,
format_scale write values; read_length, read_area, read_volume, read_angle,
read_scale (and parse_length, the library's own parser) read texts. Each
takes one value (one text) or an array-like of them (list, tuple, numpy
array of any shape, masked array, pandas Series) and gives an array of the
same shape back (a Series as a Series with its index). Options are keywords
with the tool's names (``area_unit`` for ``--area-unit``) and values
(``format="decimal"``, ``unit="mm"``, or the enums' members); see
help(riravu.format_length). set_decimal_separator and load_translations
set what every call uses.

Objects: LengthFormatter and AngleFormatter keep options; LengthInfo and
AngleInfo are the library's settings model with observers. ReadError
(ParseError) is raised for a text that cannot be read, ReadWarning warns of
a text read with a caution.
"""

from __future__ import annotations

from riravu import _riravu
from riravu._errors import ParseError, ReadError, ReadWarning
from riravu._formatters import (AngleFormatter, LengthFormatter, format_angle, format_area,
                                format_length, format_scale, format_volume, parse_length,
                                read_angle, read_area, read_length, read_scale, read_volume)
from riravu._options import (AngleFormat, AreaUnit, LengthFormat, LengthUnit, ReadCaution, ReadCode,
                             ReadMode, Units, VolumeUnit)
from riravu._settings import AngleInfo, LengthInfo, load_translations, set_decimal_separator

__version__: str = _riravu.version

# The public classes are riravu's, whichever room they were made in: so
# help(), repr and pickle name them riravu.LengthFormatter.
for _public in (LengthFormatter, AngleFormatter, LengthInfo, AngleInfo, ReadError, ParseError,
                ReadWarning):
    _public.__module__ = "riravu"
del _public

__all__ = [
    # functions
    "format_length", "format_area", "format_volume", "format_angle", "format_scale",
    "read_length", "read_area", "read_volume", "read_angle", "read_scale", "parse_length",
    "set_decimal_separator", "load_translations",
    # objects
    "LengthFormatter", "AngleFormatter", "LengthInfo", "AngleInfo",
    # errors and the warning
    "ReadError", "ParseError", "ReadWarning",
    # the values of options and codes
    "LengthFormat", "LengthUnit", "AreaUnit", "VolumeUnit", "AngleFormat", "ReadMode", "Units",
    "ReadCode", "ReadCaution",
    "__version__",
]

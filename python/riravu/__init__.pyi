# Type stubs of riravu (the face, __init__.py, and what it takes from its
# rooms). An option left None is the core's default. A number gives a str
# and a str a float; None gives None (formatting) or NaN (reading); any
# array-like gives a numpy array of its shape, or a pandas Series for a
# Series (typed Any here, so that the stubs need no pandas stubs).
import enum
import os
from typing import Any, Callable, List, Literal, Optional, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

class LengthFormat(str, enum.Enum):
    FEET_INCHES = "feet-inches"
    FRACTIONAL = "fractional"
    DECIMAL_FEET = "decimal-feet"
    DECIMAL = "decimal"
    ENGINEERING = "engineering"
    SCIENTIFIC = "scientific"
    STATION = "station"

class LengthUnit(str, enum.Enum):
    IN = "in"
    FT = "ft"
    MM = "mm"
    CM = "cm"
    M = "m"
    YD = "yd"
    USFT = "usft"

class AreaUnit(str, enum.Enum):
    IN = "in"
    FT = "ft"
    MM = "mm"
    CM = "cm"
    M = "m"
    YD = "yd"

class VolumeUnit(str, enum.Enum):
    IN = "in"
    FT = "ft"
    MM = "mm"
    CM = "cm"
    M = "m"
    YD = "yd"
    L = "l"
    GAL = "gal"

class AngleFormat(str, enum.Enum):
    DEGREES = "degrees"
    DMS = "dms"
    GRADS = "grads"
    RADIANS = "radians"
    BEARING = "bearing"
    AZIMUTH = "azimuth"
    GRADE = "grade"
    PITCH = "pitch"
    SLOPE = "slope"

class ReadMode(str, enum.Enum):
    FIELD = "field"
    COMPATIBLE = "compatible"

class Units(str, enum.Enum):
    IN = "in"
    FT = "ft"
    MM = "mm"
    CM = "cm"
    M = "m"
    PT = "pt"
    YD = "yd"
    RAD = "rad"
    DEG = "deg"
    GRAD = "grad"

class ReadCode(enum.IntEnum):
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
    NOT_ACCEPTED = 19
    NOT_FINITE = 20
    NOT_A_NUMBER = 21
    AMBIGUOUS_SEPARATOR = 22

class ReadCaution(enum.IntEnum):
    NONE = 0
    INCHES_OVER_FOOT = 1
    MINUTES_OVER_DEGREE = 2
    DOUBLED_FOOT_MARK = 3
    NO_DIGIT = 4
    TERMS_OUT_OF_ORDER = 5

class ReadError(ValueError):
    text: str
    kind: str
    noun: str
    code: ReadCode
    reason: str
    position: Optional[int]
    length: int
    column: Optional[int]
    index: Any
    def __init__(self, message: str, text: str = ..., kind: str = ..., code: int = ...,
                 position: Optional[int] = ..., length: int = ..., column: Optional[int] = ...,
                 index: Any = ...) -> None: ...

class ParseError(ReadError): ...

class ReadWarning(UserWarning):
    text: str
    caution: ReadCaution
    index: Any
    count: int
    def __init__(self, message: str, text: str = ..., caution: int = ..., index: Any = ...,
                 count: int = ...) -> None: ...

_Format = Optional[Union[LengthFormat, Literal["feet-inches", "fractional", "decimal-feet", "decimal",
                                               "engineering", "scientific", "station"], str]]
# Areas and volumes take the first four.
_AreaFormat = Optional[Union[LengthFormat, Literal["feet-inches", "fractional", "decimal-feet", "decimal"], str]]
_LengthUnit = Optional[Union[LengthUnit, str]]
_AreaUnit = Optional[Union[AreaUnit, str]]
_VolumeUnit = Optional[Union[VolumeUnit, str]]
_AngleFormat = Optional[Union[AngleFormat, str]]
_StationLength = Optional[Literal["100ft", "100usft", "1000m", "100m", "20m"]]
_Mode = Union[ReadMode, Literal["compatible", "field"], str]
_Errors = Literal["raise", "coerce", "report"]
_Numbers = Union[Sequence[Optional[float]], npt.NDArray[Any]]
_Texts = Union[Sequence[Optional[str]], npt.NDArray[Any]]
_Values = npt.NDArray[np.float64]
_Report = List[Tuple[Any, ReadError]]
_ParseReport = List[Tuple[Any, ReadError]]

# ---- format_* ------------------------------------------------------------------
@overload
def format_length(value: float, /, *, format: _Format = ..., unit: _LengthUnit = ...,
                  precision: Optional[int] = ..., suppress_units: bool = ...,
                  force_inches: bool = ..., show_fraction: bool = ...,
                  no_marker: bool = ..., dash: bool = ...,
                  station_length: _StationLength = ...) -> str: ...
@overload
def format_length(value: None, /, *, format: _Format = ..., unit: _LengthUnit = ...,
                  precision: Optional[int] = ..., suppress_units: bool = ...,
                  force_inches: bool = ..., show_fraction: bool = ...,
                  no_marker: bool = ..., dash: bool = ...,
                  station_length: _StationLength = ...) -> None: ...
@overload
def format_length(value: _Numbers, /, *, format: _Format = ..., unit: _LengthUnit = ...,
                  precision: Optional[int] = ..., suppress_units: bool = ...,
                  force_inches: bool = ..., show_fraction: bool = ...,
                  no_marker: bool = ..., dash: bool = ...,
                  station_length: _StationLength = ...) -> npt.NDArray[Any]: ...
@overload
def format_length(value: Any, /, *, format: _Format = ..., unit: _LengthUnit = ...,
                  precision: Optional[int] = ..., suppress_units: bool = ...,
                  force_inches: bool = ..., show_fraction: bool = ...,
                  no_marker: bool = ..., dash: bool = ...,
                  station_length: _StationLength = ...) -> Any: ...

@overload
def format_area(value: float, /, *, format: _AreaFormat = ..., area_unit: _AreaUnit = ...,
                area_precision: Optional[int] = ..., suppress_units: bool = ...) -> str: ...
@overload
def format_area(value: None, /, *, format: _AreaFormat = ..., area_unit: _AreaUnit = ...,
                area_precision: Optional[int] = ..., suppress_units: bool = ...) -> None: ...
@overload
def format_area(value: _Numbers, /, *, format: _AreaFormat = ..., area_unit: _AreaUnit = ...,
                area_precision: Optional[int] = ..., suppress_units: bool = ...) -> npt.NDArray[Any]: ...
@overload
def format_area(value: Any, /, *, format: _AreaFormat = ..., area_unit: _AreaUnit = ...,
                area_precision: Optional[int] = ..., suppress_units: bool = ...) -> Any: ...

@overload
def format_volume(value: float, /, *, format: _AreaFormat = ..., volume_unit: _VolumeUnit = ...,
                  volume_precision: Optional[int] = ..., suppress_units: bool = ...) -> str: ...
@overload
def format_volume(value: None, /, *, format: _AreaFormat = ..., volume_unit: _VolumeUnit = ...,
                  volume_precision: Optional[int] = ..., suppress_units: bool = ...) -> None: ...
@overload
def format_volume(value: _Numbers, /, *, format: _AreaFormat = ..., volume_unit: _VolumeUnit = ...,
                  volume_precision: Optional[int] = ...,
                  suppress_units: bool = ...) -> npt.NDArray[Any]: ...
@overload
def format_volume(value: Any, /, *, format: _AreaFormat = ..., volume_unit: _VolumeUnit = ...,
                  volume_precision: Optional[int] = ..., suppress_units: bool = ...) -> Any: ...

@overload
def format_angle(value: float, /, *, format: _AngleFormat = ..., precision: Optional[int] = ..., no_marker: bool = ...) -> str: ...
@overload
def format_angle(value: None, /, *, format: _AngleFormat = ..., precision: Optional[int] = ..., no_marker: bool = ...) -> None: ...
@overload
def format_angle(value: _Numbers, /, *, format: _AngleFormat = ..., precision: Optional[int] = ..., no_marker: bool = ...) -> npt.NDArray[Any]: ...
@overload
def format_angle(value: Any, /, *, format: _AngleFormat = ..., precision: Optional[int] = ..., no_marker: bool = ...) -> Any: ...

@overload
def format_scale(value: float, /, *, architectural: bool = ..., no_marker: bool = ...) -> str: ...
@overload
def format_scale(value: None, /, *, architectural: bool = ..., no_marker: bool = ...) -> None: ...
@overload
def format_scale(value: _Numbers, /, *, architectural: bool = ..., no_marker: bool = ...) -> npt.NDArray[Any]: ...
@overload
def format_scale(value: Any, /, *, architectural: bool = ..., no_marker: bool = ...) -> Any: ...

# ---- read_* and parse_length ------------------------------------------------------
@overload
def parse_length(text: Optional[str], /, *, format: _Format = ..., unit: _LengthUnit = ..., station_length: _StationLength = ...,
                 errors: Literal["raise", "coerce"] = ...) -> float: ...
@overload
def parse_length(text: Optional[str], /, *, format: _Format = ..., unit: _LengthUnit = ..., station_length: _StationLength = ...,
                 errors: Literal["report"]) -> Tuple[float, _ParseReport]: ...
@overload
def parse_length(text: _Texts, /, *, format: _Format = ..., unit: _LengthUnit = ..., station_length: _StationLength = ...,
                 errors: Literal["raise", "coerce"] = ...) -> _Values: ...
@overload
def parse_length(text: _Texts, /, *, format: _Format = ..., unit: _LengthUnit = ..., station_length: _StationLength = ...,
                 errors: Literal["report"]) -> Tuple[_Values, _ParseReport]: ...
@overload
def parse_length(text: Any, /, *, format: _Format = ..., unit: _LengthUnit = ..., station_length: _StationLength = ...,
                 errors: _Errors = ...) -> Any: ...

@overload
def read_length(text: Optional[str], /, *, format: _Format = ..., unit: _LengthUnit = ..., station_length: _StationLength = ...,
                mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["raise", "coerce"] = ...) -> float: ...
@overload
def read_length(text: Optional[str], /, *, format: _Format = ..., unit: _LengthUnit = ..., station_length: _StationLength = ...,
                mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["report"]) -> Tuple[float, _Report]: ...
@overload
def read_length(text: _Texts, /, *, format: _Format = ..., unit: _LengthUnit = ..., station_length: _StationLength = ...,
                mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["raise", "coerce"] = ...) -> _Values: ...
@overload
def read_length(text: _Texts, /, *, format: _Format = ..., unit: _LengthUnit = ..., station_length: _StationLength = ...,
                mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["report"]) -> Tuple[_Values, _Report]: ...
@overload
def read_length(text: Any, /, *, format: _Format = ..., unit: _LengthUnit = ..., station_length: _StationLength = ...,
                mode: Optional[_Mode] = ..., strict: bool = ..., errors: _Errors = ...) -> Any: ...

@overload
def read_area(text: Optional[str], /, *, format: _AreaFormat = ..., area_unit: _AreaUnit = ...,
              mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["raise", "coerce"] = ...) -> float: ...
@overload
def read_area(text: Optional[str], /, *, format: _AreaFormat = ..., area_unit: _AreaUnit = ...,
              mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["report"]) -> Tuple[float, _Report]: ...
@overload
def read_area(text: _Texts, /, *, format: _AreaFormat = ..., area_unit: _AreaUnit = ...,
              mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["raise", "coerce"] = ...) -> _Values: ...
@overload
def read_area(text: _Texts, /, *, format: _AreaFormat = ..., area_unit: _AreaUnit = ...,
              mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["report"]) -> Tuple[_Values, _Report]: ...
@overload
def read_area(text: Any, /, *, format: _AreaFormat = ..., area_unit: _AreaUnit = ...,
              mode: Optional[_Mode] = ..., strict: bool = ..., errors: _Errors = ...) -> Any: ...

@overload
def read_volume(text: Optional[str], /, *, format: _AreaFormat = ..., volume_unit: _VolumeUnit = ...,
                mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["raise", "coerce"] = ...) -> float: ...
@overload
def read_volume(text: Optional[str], /, *, format: _AreaFormat = ..., volume_unit: _VolumeUnit = ...,
                mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["report"]) -> Tuple[float, _Report]: ...
@overload
def read_volume(text: _Texts, /, *, format: _AreaFormat = ..., volume_unit: _VolumeUnit = ...,
                mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["raise", "coerce"] = ...) -> _Values: ...
@overload
def read_volume(text: _Texts, /, *, format: _AreaFormat = ..., volume_unit: _VolumeUnit = ...,
                mode: Optional[_Mode] = ..., strict: bool = ..., errors: Literal["report"]) -> Tuple[_Values, _Report]: ...
@overload
def read_volume(text: Any, /, *, format: _AreaFormat = ..., volume_unit: _VolumeUnit = ...,
                mode: Optional[_Mode] = ..., strict: bool = ..., errors: _Errors = ...) -> Any: ...

@overload
def read_angle(text: Optional[str], /, *, format: _AngleFormat = ..., mode: Optional[_Mode] = ..., strict: bool = ...,
               errors: Literal["raise", "coerce"] = ...) -> float: ...
@overload
def read_angle(text: Optional[str], /, *, format: _AngleFormat = ..., mode: Optional[_Mode] = ..., strict: bool = ...,
               errors: Literal["report"]) -> Tuple[float, _Report]: ...
@overload
def read_angle(text: _Texts, /, *, format: _AngleFormat = ..., mode: Optional[_Mode] = ..., strict: bool = ...,
               errors: Literal["raise", "coerce"] = ...) -> _Values: ...
@overload
def read_angle(text: _Texts, /, *, format: _AngleFormat = ..., mode: Optional[_Mode] = ..., strict: bool = ...,
               errors: Literal["report"]) -> Tuple[_Values, _Report]: ...
@overload
def read_angle(text: Any, /, *, format: _AngleFormat = ..., mode: Optional[_Mode] = ..., strict: bool = ..., errors: _Errors = ...) -> Any: ...

@overload
def read_scale(text: Optional[str], /, *, mode: Optional[_Mode] = ..., strict: bool = ...,
               errors: Literal["raise", "coerce"] = ...) -> float: ...
@overload
def read_scale(text: Optional[str], /, *, mode: Optional[_Mode] = ..., strict: bool = ...,
               errors: Literal["report"]) -> Tuple[float, _Report]: ...
@overload
def read_scale(text: _Texts, /, *, mode: Optional[_Mode] = ..., strict: bool = ...,
               errors: Literal["raise", "coerce"] = ...) -> _Values: ...
@overload
def read_scale(text: _Texts, /, *, mode: Optional[_Mode] = ..., strict: bool = ...,
               errors: Literal["report"]) -> Tuple[_Values, _Report]: ...
@overload
def read_scale(text: Any, /, *, mode: Optional[_Mode] = ..., strict: bool = ..., errors: _Errors = ...) -> Any: ...

# ---- Objects ----------------------------------------------------------------------------
class LengthFormatter:
    # Read back as the value in effect (an enum member for a choice); set by
    # member or name, None for the default.
    length_format: _Format
    unit: _LengthUnit
    precision: Optional[int]
    area_unit: _AreaUnit
    area_precision: Optional[int]
    volume_unit: _VolumeUnit
    volume_precision: Optional[int]
    suppress_units: Optional[bool]
    force_inches: Optional[bool]
    show_fraction: Optional[bool]
    no_marker: Optional[bool]
    mode: Optional[_Mode]
    strict: Optional[bool]
    dash: Optional[bool]
    station_length: _StationLength
    def __init__(self, *, format: _Format = ..., unit: _LengthUnit = ...,
                 precision: Optional[int] = ..., suppress_units: Optional[bool] = ...,
                 force_inches: Optional[bool] = ..., show_fraction: Optional[bool] = ...,
                 no_marker: Optional[bool] = ..., mode: Optional[_Mode] = ...,
                 strict: Optional[bool] = ..., dash: Optional[bool] = ...,
                 station_length: _StationLength = ..., area_unit: _AreaUnit = ...,
                 area_precision: Optional[int] = ..., volume_unit: _VolumeUnit = ...,
                 volume_precision: Optional[int] = ...) -> None: ...
    @property
    def step(self) -> float: ...
    def format(self, value: Any) -> Any: ...
    def parse(self, text: Any, *, errors: _Errors = ...) -> Any: ...
    def read(self, text: Any, *, mode: Optional[_Mode] = ..., strict: Optional[bool] = ...,
             errors: _Errors = ...) -> Any: ...
    def format_area(self, value: Any) -> Any: ...
    def read_area(self, text: Any, *, mode: Optional[_Mode] = ..., strict: Optional[bool] = ...,
                  errors: _Errors = ...) -> Any: ...
    def format_volume(self, value: Any) -> Any: ...
    def read_volume(self, text: Any, *, mode: Optional[_Mode] = ...,
                    strict: Optional[bool] = ..., errors: _Errors = ...) -> Any: ...

class AngleFormatter:
    angle_format: _AngleFormat
    precision: Optional[int]
    no_marker: Optional[bool]
    mode: Optional[_Mode]
    strict: Optional[bool]
    def __init__(self, *, format: _AngleFormat = ..., precision: Optional[int] = ...,
                 no_marker: Optional[bool] = ...,
                 mode: Optional[_Mode] = ..., strict: Optional[bool] = ...) -> None: ...
    def format(self, value: Any) -> Any: ...
    def read(self, text: Any, *, mode: Optional[_Mode] = ..., strict: Optional[bool] = ...,
             errors: _Errors = ...) -> Any: ...

class _Info:
    format: _Format
    units: Union[Units, str, int]
    precision: int
    suppress_units_display: bool
    suppress_dashes_display: bool
    force_units_display: bool
    show_fraction: bool
    suppress_approximate_display: bool
    @property
    def max_precision(self) -> int: ...
    @property
    def step(self) -> float: ...
    @property
    def units_scale(self) -> float: ...
    def round(self, amount: float) -> float: ...
    def closest_precision(self, amount: float) -> int: ...
    def add_observer(self, callback: Callable[[Any, str], None]) -> int: ...
    def remove_observer(self, token: int) -> bool: ...

class LengthInfo(_Info):
    def __init__(self) -> None: ...
    def formatter(self) -> LengthFormatter: ...

class AngleInfo(_Info):
    def __init__(self) -> None: ...
    def formatter(self) -> AngleFormatter: ...

def set_decimal_separator(separator: Optional[str]) -> bool: ...
def load_translations(path: Union[str, "os.PathLike[str]"]) -> List[str]: ...

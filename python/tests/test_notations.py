"""The notations of lengths and angles: every text written reads back within its step.

The table of cases holds their texts by name; here the enums' members drive
them, and each angle is checked in the number its text shows (degrees,
seconds, grads, a percentage, a rise or a run), computed apart from the
library.
"""

from __future__ import annotations

import math
from typing import Any

import numpy as np
import pytest
from hypothesis import given, settings, strategies as st

import riravu
from riravu import AngleFormat, LengthFormat, LengthUnit

NOTATIONS = [LengthFormat.ENGINEERING, LengthFormat.SCIENTIFIC, LengthFormat.STATION,
             LengthFormat.DECIMAL]  # decimal with unit=usft
STATIONS = ["100ft", "100usft", "1000m", "100m", "20m"]


@settings(max_examples=300, deadline=None, database=None)
@given(value=st.floats(min_value=-1e7, max_value=1e7, allow_nan=False),
       format=st.sampled_from(NOTATIONS), unit=st.sampled_from(list(LengthUnit)),
       station=st.sampled_from(STATIONS), precision=st.integers(0, 6), dash=st.booleans())
def test_length_notations_read_back_within_the_step(value: float, format: Any, unit: Any,
                                                    station: str, precision: int,
                                                    dash: bool) -> None:
    options: Any = {"format": format, "precision": precision}
    if format is LengthFormat.ENGINEERING:
        options["dash"] = dash
    elif format is LengthFormat.SCIENTIFIC:
        options["unit"] = unit
    elif format is LengthFormat.STATION:
        options["station_length"] = station
    else:
        options["unit"] = LengthUnit.USFT
    f = riravu.LengthFormatter(**options)
    text = f.format(value)
    back = f.read(text)
    # A scientific text rounds to its leading digit: at most 10^-precision of the value
    step = abs(value) * 10.0 ** -precision if math.isnan(f.step) else f.step
    # (a subnormal value in feet is 0).
    assert abs(back - value) <= step / 2 * (1 + 1e-9) + abs(value) * 1e-12 + 1e-300, text
    assert riravu.format_length(value, **options) == text
    assert f.read(np.array([text, text])).tolist() == [back, back]


def _shown(format: Any, angle: float) -> float:
    """The number an angle's text shows (a direction's degrees for bearings and azimuths)."""
    degrees = math.degrees(angle)
    if format is AngleFormat.DEGREES:
        return degrees
    if format in (AngleFormat.DMS, AngleFormat.BEARING, AngleFormat.AZIMUTH):
        return degrees * 3600
    if format is AngleFormat.GRADS:
        return degrees / 0.9
    if format is AngleFormat.RADIANS:
        return angle
    rise = math.tan(angle)
    if format is AngleFormat.GRADE:
        return 100 * rise
    if format is AngleFormat.PITCH:
        return 12 * rise
    return 1 / rise if rise else math.inf  # a slope's run per rise


@settings(max_examples=400, deadline=None, database=None)
@given(value=st.floats(min_value=-7, max_value=7), format=st.sampled_from(list(AngleFormat)),
       precision=st.integers(0, 4))
def test_angle_formats_read_back_within_the_step(value: float, format: Any,
                                                 precision: int) -> None:
    ratio = format in (AngleFormat.GRADE, AngleFormat.PITCH, AngleFormat.SLOPE)
    if ratio:
        # A slope's angle is that of its line, and a near-flat run per rise is huge.
        tangent = abs(math.tan(value))
        if not 0.02 < tangent < 50:
            return
    f = riravu.AngleFormatter(format=format, precision=precision)
    assert f.angle_format is format and f.precision == precision
    text = f.format(value)
    back = f.read(text)
    got, wanted = _shown(format, back), _shown(format, value)
    if format in (AngleFormat.BEARING, AngleFormat.AZIMUTH):
        turn = 360 * 3600
        off = (got - wanted) % turn
        off = min(off, turn - off)
    else:
        off = abs(got - wanted)
    assert off <= 10.0 ** -precision / 2 * (1 + 1e-6) + abs(wanted) * 1e-12, text
    assert riravu.format_angle(value, format=format.value, precision=precision) == text


def test_the_formatter_objects_show_the_notations_settings() -> None:
    f = riravu.LengthFormatter(format="engineering")
    assert (f.length_format, f.precision, f.dash, f.step) == (LengthFormat.ENGINEERING, 2,
                                                               False, 0.01)
    f.dash = True
    assert f.format(66.5) == "5'-6.50\"" and f.read("5'-6.50\"") == 66.5
    f.length_format = "station"
    assert (f.station_length, f.unit, f.step) == ("100ft", LengthUnit.FT, 0.12)
    assert f.read("12+34.56") == 14814.72
    f.station_length = "1000m"
    assert f.format(48605.0) == "~ 1+234.57" and f.unit is LengthUnit.M
    usft = riravu.LengthFormatter(unit=LengthUnit.USFT)
    assert (usft.length_format, usft.unit) == (LengthFormat.DECIMAL, LengthUnit.USFT)
    assert usft.format(12000.024000048) == "1000.00 ft (US)" and usft.read("1000") == 12000.024000048
    assert math.isnan(riravu.LengthFormatter(format="scientific").step)
    assert riravu.AngleFormatter(format="dms").precision == 0  # the notation's own default
    assert riravu.AngleFormatter(format="grads").precision == 4
    # The length notations are lengths' own: areas and volumes refuse them
    # with the core's message when asked, and take LengthFormat's other members.
    with pytest.raises(ValueError, match='format: "engineering" is not one of feet-inches'):
        riravu.LengthFormatter(format=LengthFormat.ENGINEERING).format_area(288.0)
    assert riravu.LengthFormatter(format=LengthFormat.DECIMAL).format_area(288.0) == "288 in²"
    assert riravu.format_volume(1728.0, format=LengthFormat.DECIMAL_FEET) == "1 ft³"
    with pytest.raises(TypeError, match="station_length must be a str, not LengthUnit"):
        riravu.format_length(1.0, format="station", station_length=LengthUnit.FT)  # type: ignore[arg-type]

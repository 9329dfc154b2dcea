"""Every wrong argument is a TypeError or ValueError naming it, never a crash."""

from __future__ import annotations

import math
from typing import Any, Callable, Dict, Type

import numpy as np
import pytest

import riravu

F = riravu.format_length


@pytest.mark.parametrize("call, error, words", [
    (lambda: F("66.5"), TypeError, "value must be a number"),
    (lambda: F(b"66.5"), TypeError, "value must be a number"),
    (lambda: F(True), TypeError, "not bool"),
    (lambda: F(1 + 2j), TypeError, "value"),
    (lambda: F(math.inf), ValueError, "cannot write inf as a length: not a finite value"),
    (lambda: F(-math.inf), ValueError, "cannot write -inf as a length: not a finite value"),
    (lambda: riravu.format_area(1e308, area_unit="mm"), ValueError,
     "cannot write 1e+308 as an area: out of range"),
    (lambda: F(10 ** 400), ValueError, "beyond the float range"),
    (lambda: F([1.0, math.inf]), ValueError, "value[1]"),
    (lambda: F([1.0, "2"]), TypeError, "value[1] must be a number"),
    (lambda: F(np.array(["1"])), TypeError, "must hold numbers"),
    (lambda: F(object()), TypeError, "value"),
    (lambda: F(1.0, format="metric"), ValueError, "feet-inches, fractional, decimal-feet, decimal"),
    (lambda: F(1.0, format=3), TypeError, "format must be a str or riravu.LengthFormat"),
    (lambda: F(1.0, unit="km"), ValueError, 'unit: "km" is not one of in, ft, mm, cm, m, yd'),
    (lambda: F(1.0, unit=riravu.AreaUnit.FT), TypeError, "unit must be"),
    (lambda: F(1.0, precision=10), ValueError, "0 to 9"),
    (lambda: F(1.0, precision=7), ValueError, "beyond sixty-fourths"),
    (lambda: F(1.0, precision=2.0), TypeError, "precision must be an int"),
    (lambda: F(1.0, precision=True), TypeError, "precision must be an int"),
    (lambda: F(1.0, force_inches=1), TypeError, "force_inches must be True or False"),
    (lambda: F(1.0, colour="red"), TypeError, "colour"),
    (lambda: riravu.format_volume(1.0, volume_unit="pint"), ValueError, "l, gal"),
    (lambda: riravu.format_area(1.0, area_precision=-1), ValueError, "area_precision"),
    (lambda: riravu.format_angle(1.0, precision="1"), TypeError, "precision"),
    (lambda: riravu.format_scale(1.0, architectural="yes"), TypeError, "architectural"),
    (lambda: riravu.read_length(b"1'"), TypeError, "decode it first"),
    (lambda: riravu.read_length(12.0), TypeError, "text must be a str"),
    (lambda: riravu.read_length(["1'", 12.0]), TypeError, "texts[1] must be str"),
    (lambda: riravu.read_length(["1'", b"2'"]), TypeError, "decode bytes"),
    (lambda: riravu.read_length(np.array([1.0])), TypeError, "must hold str"),
    (lambda: riravu.read_length("1'", mode="strict"), ValueError,
     'mode: "strict" is not one of field, compatible'),
    (lambda: riravu.read_length("1'", precision=2), TypeError, "writing a length does"),
    (lambda: F(1.0, mode="field"), TypeError, "reading a length does"),
    (lambda: F(1.0, presicion=2), TypeError, 'unknown option "presicion"; did you mean "precision"?'),
    (lambda: riravu.format_area(1.0, area_unit=riravu.VolumeUnit.L), TypeError,
     "area_unit must be a str or riravu.AreaUnit, not VolumeUnit"),
    (lambda: F(1.0, 2.0), TypeError, "exactly one positional argument"),
    (lambda: F(1.0, format="station", station_length=riravu.LengthUnit.MM), TypeError,
     "station_length must be a str, not LengthUnit"),
    (lambda: riravu.format_angle(1.0, format=riravu.LengthFormat.DECIMAL), TypeError,
     "format must be a str or riravu.AngleFormat, not LengthFormat"),
    (lambda: riravu.format_angle(1.0, format="decimal"), ValueError,
     'format: "decimal" is not one of degrees, dms'),
    (lambda: riravu.read_length("1'", errors="ignore"), ValueError, "raise, coerce, report"),
    (lambda: riravu.read_length("1'", errors=None), TypeError, "errors"),
    (lambda: riravu.set_decimal_separator(";"), ValueError, "separator"),
    (lambda: riravu.set_decimal_separator(44), TypeError, "separator"),
    (lambda: riravu.load_translations(3), TypeError, ""),
    (lambda: riravu.LengthInfo().add_observer(3), TypeError, "callable"),
    (lambda: setattr(riravu.LengthInfo(), "units", "furlong"), ValueError, "units"),
    (lambda: setattr(riravu.LengthFormatter(), "unit", 3), TypeError, "unit"),
    (lambda: setattr(riravu.LengthFormatter(), "precision", 7), ValueError, "sixty-fourths"),
    (lambda: riravu.LengthFormatter(colour="red"), TypeError, "colour"),
    (lambda: setattr(riravu.LengthInfo(), "unit", "mm"), AttributeError, "unit"),
    (lambda: setattr(riravu.AngleInfo(), "decimals", 2), AttributeError, "decimals"),
    (lambda: setattr(riravu.LengthFormatter(), "units", "mm"), AttributeError, "units"),
])
def test_wrong_arguments(call: Callable[[], Any], error: Type[Exception], words: str) -> None:
    with pytest.raises(error) as caught:
        call()
    assert words in str(caught.value)


def test_odd_texts_are_read_safely() -> None:
    for text in ["", " ", "\x00", "\ud800", "𝟓'", "9" * 400 + "'", "1/" * 200, "\n", "~"]:
        value, report = riravu.read_length(text, errors="report")
        assert isinstance(value, float)
        assert all(isinstance(e, riravu.ReadError) for _, e in report)
    with pytest.raises(riravu.ReadError, match="out of range"):
        riravu.read_length("9" * 400 + "'")
    # str_ data no character can have, through a view of integers.
    beyond = np.array([0x31, 0x110000, 0xFFFFFFFF], dtype=np.uint32).view("<U3")
    assert np.isnan(riravu.read_length(beyond, errors="coerce")[0])

"""Every public function and class once, for mypy --strict over the stubs."""

from __future__ import annotations

import numpy as np
import numpy.typing as npt

import riravu

text: str = riravu.format_length(66.5)
text = riravu.format_length(12.5, format="decimal", unit=riravu.LengthUnit.MM, precision=1)
texts: npt.NDArray[np.str_] = riravu.format_length(np.array([1.0, 2.0]))
nothing: None = riravu.format_length(None)
text = riravu.format_area(288.0, format=riravu.LengthFormat.DECIMAL, area_unit="m")
text = riravu.format_volume(100.0, format="decimal", volume_unit=riravu.VolumeUnit.L)
text = riravu.format_angle(0.5, precision=2)
text = riravu.format_angle(0.5, format=riravu.AngleFormat.DMS)
text = riravu.format_length(66.5, format="engineering", dash=True)
text = riravu.format_scale(0.01, architectural=True)
value: float = riravu.parse_length("5' 6\"")
value = riravu.read_length("5 ft 6 in", mode=riravu.ReadMode.FIELD)
value = riravu.read_length("12''", mode="compatible", strict=False)
text = riravu.format_length(12.5, unit="mm", no_marker=True)
value = riravu.read_area("2 sq ft")
value = riravu.read_volume("2 gal")
value = riravu.read_angle("45°")
value = riravu.read_scale("1:100")
values: npt.NDArray[np.float64] = riravu.read_length(["1'", "2'"], errors="coerce")
values, report = riravu.read_length(["1'", "5 fx"], errors="report")
for index, error in report:
    code: riravu.ReadCode = error.code
    if error.position is not None and error.column is not None:
        where: int = error.position + error.length + error.column
parse_values, parse_report = riravu.parse_length(["1'"], errors="report")
formatter = riravu.LengthFormatter(format="fractional", precision=3)
formatter.unit = "mm"
formatter.precision = 2
formatter.precision = None
step: float = formatter.step
text = formatter.format(66.5)
value = formatter.read("1'")
value = formatter.parse("1'")
angle = riravu.AngleFormatter(precision=2)
angle.angle_format = "dms"
text = angle.format(0.5)
info = riravu.LengthInfo()
token: int = info.add_observer(lambda changed, what: print(what))
info.precision = 3
removed: bool = info.remove_observer(token)
angles = riravu.AngleInfo()
angles.units = riravu.Units.DEG
latched: bool = riravu.set_decimal_separator(".")
version: str = riravu.__version__
try:
    keys: list[str] = riravu.load_translations("labels.po")
except OSError:
    pass
warning = riravu.ReadWarning("\"5' 13\"\": 12 inches or more after feet", "5' 13\"", 1)
caution: riravu.ReadCaution = warning.caution

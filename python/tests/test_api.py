"""The API's answers, against the riravu tool of the same build: the same texts and bits."""

from __future__ import annotations

import math
import struct
from typing import Any, Dict, List, Tuple

import numpy as np
import pytest

import riravu
from conftest import run_tool, run_tool_process


def test_the_examples_of_the_package() -> None:
    assert riravu.format_length(66.5) == "5' 6 1/2\""
    assert riravu.format_length(12.5, format="decimal", unit="mm", precision=1) == "317.5 mm"
    assert riravu.parse_length("5' 6 1/2\"") == 66.5
    assert riravu.read_length("5 ft 6 in") == 66.0
    assert riravu.format_area(288.0) == "2 ft²"
    assert riravu.read_area("2 sq ft") == 288.0
    assert riravu.format_volume(100, format="decimal", volume_unit="l") == "1.64 L"
    assert riravu.format_angle(0.7853981633974483) == "45.0"
    assert riravu.format_scale(0.01) == "1:100"
    assert riravu.read_scale("1/4\" = 1'-0\"") == 1 / 48
    assert riravu.__version__.startswith("26.2.")


# (quantity, tool options, python function, python keywords, inputs)
FORMAT_CASES: List[Tuple[str, List[str], Any, Dict[str, Any], List[float]]] = [
    ("length", [], riravu.format_length, {},
     [66.5, 11.97, -66.5, -0.01, 0.0, 12.0, 1e10, 3e9, 0.03125, 1e-9]),
    ("length", ["--format", "fractional", "--precision", "6"], riravu.format_length,
     {"format": "fractional", "precision": 6}, [66.5, 0.015625, 1.3, 100.0]),
    ("length", ["--format", "decimal-feet", "--precision", "3"], riravu.format_length,
     {"format": "decimal-feet", "precision": 3}, [30.0, 12.5, -7.25]),
    ("length", ["--format", "decimal", "--unit", "mm", "--precision", "1"],
     riravu.format_length, {"format": "decimal", "unit": "mm", "precision": 1},
     [12.5, 1.0, 0.3937, 1e6]),
    ("length", ["--format", "decimal", "--unit", "yd", "--precision", "4"],
     riravu.format_length, {"format": riravu.LengthFormat.DECIMAL,
                            "unit": riravu.LengthUnit.YD, "precision": 4}, [36.0, 100.0]),
    ("length", ["--force-inches", "--show-fraction"], riravu.format_length,
     {"force_inches": True, "show_fraction": True}, [60.0, 66.0]),
    ("area", [], riravu.format_area, {}, [288.0, 143.99, 1000.0, 216.0]),
    ("area", ["--format", "decimal", "--area-unit", "m", "--area-precision", "3"],
     riravu.format_area, {"format": "decimal", "area_unit": "m", "area_precision": 3},
     [10000.0, 1.0]),
    ("volume", [], riravu.format_volume, {}, [3456.0, 1000.0, 5000.0]),
    ("volume", ["--format", "decimal", "--volume-unit", "gal"], riravu.format_volume,
     {"format": "decimal", "volume_unit": "gal"}, [462.0, 100.0]),
    ("angle", [], riravu.format_angle, {}, [0.7853981633974483, 1.0, -0.5, 3.0]),
    ("angle", ["--precision", "0"], riravu.format_angle, {"precision": 0}, [1.0, 1.5707963267948966]),
    ("scale", [], riravu.format_scale, {}, [0.01, 0.3, 2.5, 1 / 96, 0.999]),
    ("scale", ["--architectural"], riravu.format_scale, {"architectural": True},
     [1 / 48, 1 / 240, 0.3, 1 / 12]),
    ("length", ["--no-marker"], riravu.format_length, {"no_marker": True}, [11.97, 3.14159, 12.0]),
    ("length", ["--format", "decimal", "--unit", "mm"], riravu.format_length,
     {"format": "decimal", "unit": "mm"}, [12.5, 66.5]),
    ("angle", ["--no-marker"], riravu.format_angle, {"no_marker": True}, [1.0]),
]


@pytest.mark.parametrize("quantity, options, function, keywords, values", FORMAT_CASES)
def test_formats_as_the_tool(tool: str, quantity: str, options: List[str], function: Any,
                             keywords: Dict[str, Any], values: List[float]) -> None:
    expected = run_tool(tool, [quantity, "format", *options, "--", *map(repr, values)])
    assert [function(v, **keywords) for v in values] == expected
    assert function(np.array(values), **keywords).tolist() == expected


READ_CASES: List[Tuple[str, List[str], Any, Dict[str, Any], List[str]]] = [
    ("length", [], riravu.read_length, {},
     ["5' 6 1/2\"", "5 ft 6 in", "6-1/2\"", "1′11⅜″", "1 m 20 cm", "1' 2\" + 1/4\"", "~ -5' 6 1/2\"",
      "-2FT 6IN", "10' - 3\"", "3 yd", "12", "1.20", "5'6mm", "0.0001"]),
    ("length", ["--format", "decimal", "--unit", "mm"], riravu.read_length,
     {"format": "decimal", "unit": "mm"}, ["100", "12 in", "1.5 m"]),
    ("length", ["--strict"], riravu.parse_length, {}, ["5' 6 1/2\"", "2.50'", "5'-6\"", "12.5 mm"]),
    ("area", [], riravu.read_area, {}, ["2 ft²", "2 sq ft", "1.5 m2", "100", "2 square feet"]),
    ("volume", [], riravu.read_volume, {}, ["3 cu ft", "1.5 L", "2 gallons", "0.5 m3"]),
    ("angle", [], riravu.read_angle, {}, ["45", "30°15'30\"", "1:12", "8%", "1.5 rad", "-1:2"]),
    ("scale", [], riravu.read_scale, {}, ["1:100", "1/4\" = 1'-0\"", "1 cm = 1 m", "50%", "0.01"]),
    ("length", ["--mode", "field"], riravu.read_length, {"mode": "field"},
     ["12''", "5' 6''", "5' 6\" - 2\"", "1 m - 5 cm", "10' - 6\"", "6\""]),
    ("area", ["--mode", "field"], riravu.read_area, {"mode": riravu.ReadMode.FIELD},
     ["12 SF", "2 sq. ft.", "3 ft2"]),
    ("angle", ["--mode", "field"], riravu.read_angle, {"mode": "field"}, ["4/12", "4:12", "1/2°"]),
]


def bits(value: float) -> bytes:
    return struct.pack("<d", value)


@pytest.mark.parametrize("quantity, options, function, keywords, texts", READ_CASES)
def test_reads_as_the_tool(tool: str, quantity: str, options: List[str], function: Any,
                           keywords: Dict[str, Any], texts: List[str]) -> None:
    expected = [float(line) for line in run_tool(tool, [quantity, "parse", *options, "--", *texts])]
    got = [function(t, **keywords) for t in texts]
    assert [bits(v) for v in got] == [bits(v) for v in expected]
    assert [bits(v) for v in function(texts, **keywords).tolist()] == [bits(v) for v in expected]


@pytest.mark.parametrize("text, column", [("5 fx", 3), ("1' + 6", 6), ("3/0\"", 3), ("abc", 1)])
def test_errors_say_what_the_tool_says(tool: str, text: str, column: int) -> None:
    done = run_tool_process(tool, ["length", "parse", "--", text])
    assert done.returncode != 0
    with pytest.raises(riravu.ReadError) as caught:
        riravu.read_length(text)
    assert str(caught.value) in done.stderr
    assert caught.value.column == column


def test_read_error_attributes() -> None:
    with pytest.raises(riravu.ReadError) as caught:
        riravu.read_length("5 fx")
    e = caught.value
    assert isinstance(e, ValueError)
    assert str(e) == 'cannot read "5 fx" as a length: unknown unit "fx" at 3'
    assert (e.text, e.position, e.length, e.column) == ("5 fx", 2, 2, 3)
    assert e.code is riravu.ReadCode.UNKNOWN_UNIT and e.reason == "unknown unit"
    # Positions index the str (the library counts UTF-16 units), also past
    # characters beyond the BMP.
    for text, part, column in [("5 😀", "😀", 3), ("😀😀 5 fx", "😀😀", 1), ("5 fx😀", "fx😀", 3)]:
        _, report = riravu.read_length(text, errors="report")
        e = report[0][1]
        assert (text[e.position:e.position + e.length], e.column) == (part, column)


def test_field_mode_is_the_default_and_cautions_warn() -> None:
    with pytest.raises(riravu.ReadError) as caught:
        riravu.read_length("3/")
    assert caught.value.code is riravu.ReadCode.INCOMPLETE
    assert riravu.read_length("3/", mode=riravu.ReadMode.COMPATIBLE) == 0.0
    assert riravu.read_length("12''") == 12.0
    with pytest.warns(riravu.ReadWarning) as seen:
        assert riravu.read_length("12''", mode="compatible") == 144.0
    warning: Any = seen[0].message
    assert warning.caution is riravu.ReadCaution.DOUBLED_FOOT_MARK
    assert str(warning) == "\"12''\": two apostrophes read as feet"
    with pytest.warns(riravu.ReadWarning) as seen:
        assert riravu.read_length("5' 13\"") == 73.0
    assert seen[0].message.caution is riravu.ReadCaution.INCHES_OVER_FOOT  # type: ignore[union-attr]


def test_length_formatter_properties() -> None:
    f = riravu.LengthFormatter(format="decimal", unit="mm", precision=1)
    assert f.format(12.5) == "317.5 mm"
    f.unit = "cm"
    assert f.format(12.5) == "~ 31.8 cm"
    f.length_format = "feet-inches"
    assert f.precision == 1 and f.format(66.5) == "5' 6 1/2\""
    assert f.read("12 ft") == 144.0 and f.parse("1'") == 12.0
    assert f.format_area(288.0) == "2 ft²" and f.read_volume("1 ft³") == 1728.0
    assert riravu.LengthFormatter() == riravu.LengthFormatter(precision=4)
    assert riravu.LengthFormatter().step == 0.0625


def test_settings_model_observers() -> None:
    info = riravu.LengthInfo()
    seen: List[str] = []
    token = info.add_observer(lambda i, what: seen.append(what))
    other = riravu.LengthInfo()
    other.precision = 3  # another object's change is not told here
    info.format = "feet-inches"
    info.units = "mm"
    info.precision = 3
    info.show_fraction = True  # options tell nobody
    assert seen == ["format", "units", "precision"]
    assert info.remove_observer(token) and not info.remove_observer(token)
    info.precision = 2
    assert seen == ["format", "units", "precision"]

    def refuse(i: Any, what: str) -> None:
        raise KeyError(what)

    info.add_observer(refuse)
    with pytest.raises(KeyError):
        info.precision = 1
    angle = riravu.AngleInfo()
    angle.units = riravu.Units.DEG
    assert angle.units is riravu.Units.DEG and angle.max_precision == 2


def test_settings_model_formatter() -> None:
    info = riravu.LengthInfo()
    info.format = "decimal"
    info.units = "yd"
    assert info.formatter().format(72.0) == "2.00 yd"
    info.units = "in"
    assert info.formatter().format(3.14159) == "~ 3.14\""
    info.suppress_approximate_display = True
    assert info.formatter().format(3.14159) == "3.14\""
    info.format = "feet-inches"
    info.precision = 4
    f = info.formatter()
    assert f.length_format is riravu.LengthFormat.FEET_INCHES and f.format(66.5) == "5' 6 1/2\""
    angle = riravu.AngleInfo()
    assert angle.formatter().format(0.7853981633974483) == "45.000"


def test_decimal_separator_latches() -> None:
    from conftest import run_python
    out = run_python("import riravu; print(riravu.set_decimal_separator(',')); "
                     "print(riravu.format_length(12.5, format='decimal')); "
                     "print(riravu.read_length('1,5')); print(riravu.set_decimal_separator('.'))")
    assert out.split("\n")[:4] == ["True", '12,50"', "1.5", "False"]
    riravu.format_length(1.0)
    assert riravu.set_decimal_separator(",") is False


def test_translations(tmp_path: Any) -> None:
    from conftest import run_python
    po = tmp_path / "labels.po"
    po.write_text('msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                  'msgid "Abbreviation for feet"\nmsgstr "pi"\n\n'
                  'msgid "Abbreviation for fathom"\nmsgstr "fm"\n', encoding="utf-8")
    out = run_python("import riravu, sys, warnings\n"
                     "warnings.simplefilter('error')\n"
                     "try:\n riravu.load_translations(sys.argv[1])\n"
                     "except UserWarning as w:\n print('warned', 'fathom' in str(w))\n"
                     "print(riravu.format_area(288.0), riravu.read_area('2 pi²'))", str(po))
    assert out.split("\n")[:2] == ["warned True", "2 pi² 288.0"]
    latin = tmp_path / "latin.po"
    latin.write_bytes(b'msgid ""\nmsgstr "Content-Type: text/plain; charset=ISO-8859-1\\n"\n\n'
                      b'msgid "Abbreviation for feet"\nmsgstr "p\xe9"\n')
    with pytest.raises(ValueError, match="only UTF-8"):
        riravu.load_translations(latin)
    broken = tmp_path / "broken.po"
    broken.write_text('msgid "x"\nmsgstr\n', encoding="utf-8")
    with pytest.raises(ValueError):
        riravu.load_translations(broken)
    with pytest.raises(FileNotFoundError):
        riravu.load_translations(tmp_path / "missing.po")
    assert riravu.format_area(288.0) == "2 ft²"  # nothing was installed here


def test_help_has_examples() -> None:
    names = [n for n in riravu.__all__ if n[0].islower() and n != "__version__"]
    for name in names:
        doc = getattr(riravu, name).__doc__
        assert doc and ">>> riravu." in doc, name
    assert math.isnan(riravu.read_length(None))


def test_docstring_examples() -> None:
    import doctest
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    # These two change the process (the separator latch, a file's labels).
    skipped = ("set_decimal_separator", "load_translations")
    for test in finder.find(riravu, "riravu", globs={"riravu": riravu}):
        if not test.name.endswith(skipped):
            runner.run(test)
    failed, attempted = runner.summarize(verbose=False)
    assert attempted > 40 and failed == 0


def test_the_guide_s_examples() -> None:
    """The ```pycon blocks of docs/python.md print what they show."""
    import doctest
    import re
    from conftest import REPO
    guide = (REPO / "docs" / "python.md").read_text(encoding="utf-8")
    blocks = re.findall(r"^```pycon\n(.*?)^```$", guide, flags=re.M | re.S)
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    for i, block in enumerate(blocks):
        runner.run(doctest.DocTestParser().get_doctest(block, {"riravu": riravu}, f"pycon{i}",
                                                       "docs/python.md", 0))
    failed, attempted = runner.summarize(verbose=False)
    assert attempted >= 10 and failed == 0

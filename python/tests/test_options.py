"""The package's options, enums and codes against the core's tables; the face's own idioms."""

from __future__ import annotations

import ast
import inspect
import math
import pathlib
import pydoc
import re
from typing import Any, Dict, List, Set, Tuple

import numpy as np
import pytest

import riravu
from riravu import _riravu
from conftest import REPO

# The core's table as the compiled module exports it: (name, Python name,
# type, choices, values, kinds written, kinds read, help).
TABLE = _riravu.options()
KINDS = ["length", "area", "volume", "angle", "scale"]


def core_options(kind: str, writing: bool) -> List[str]:
    return [row[1] for row in TABLE if kind in (row[5] if writing else row[6])]


# (function, kind, writing, its keywords)
FUNCTIONS: List[Tuple[Any, str, bool, List[str]]] = (
    [(getattr(riravu, "format_" + k), k, True, core_options(k, True)) for k in KINDS] +
    [(getattr(riravu, "read_" + k), k, False, core_options(k, False) + ["errors"])
     for k in KINDS] +
    [(riravu.parse_length, "length", False,
      [o for o in core_options("length", False) if o not in ("mode", "strict")] + ["errors"])])


@pytest.mark.parametrize("function, kind, writing, expected", FUNCTIONS,
                         ids=[f.__name__ for f, _, _, _ in FUNCTIONS])
def test_each_function_has_the_core_s_options(function: Any, kind: str, writing: bool,
                                              expected: List[str]) -> None:
    parameters = inspect.signature(function).parameters
    assert list(parameters)[1:] == expected
    # Each is taken, and no option of another function is.
    values = {"choice": lambda row: row[3][-1], "count": lambda row: 1,
              "flag": lambda row: True}
    argument: Any = 1.0 if writing else "1"
    for row in TABLE:
        keyword = {row[1]: values[row[2]](row)}
        if kind in (row[5] if writing else row[6]) and row[1] in expected:
            function(argument, **keyword)
        elif row[1] not in expected:
            with pytest.raises(TypeError):
                function(argument, **keyword)


def test_the_core_s_table_is_the_one_the_table_of_cases_lists() -> None:
    listed = []
    for line in (REPO / "tests" / "cases" / "cases.tsv").read_text(encoding="utf-8").splitlines():
        if line.startswith("# option "):
            listed.append(line[len("# option "):])
    mine = []
    for name, _, kind, choices, _, writes, reads, _ in TABLE:
        mine.append(f"{name} {kind} {','.join(choices) or '-'} writes={','.join(writes) or '-'} "
                    f"reads={','.join(reads) or '-'}")
    assert mine == listed


def test_the_formatter_objects_have_every_option_of_their_kinds() -> None:
    length = {o for k in ("length", "area", "volume") for w in (True, False)
              for o in core_options(k, w)}
    names = {"length_format" if o == "format" else o for o in length}
    assert names <= set(dir(riravu.LengthFormatter))
    angle = {o for w in (True, False) for o in core_options("angle", w)}
    assert {"angle_format" if o == "format" else o for o in angle} <= set(dir(riravu.AngleFormatter))
    f = riravu.LengthFormatter(unit="mm", mode="compatible")
    assert f.length_format is riravu.LengthFormat.DECIMAL  # a unit alone means decimal
    assert f.precision == 2 and f.area_precision == 2 and f.no_marker is False
    with pytest.warns(riravu.ReadWarning, match="two apostrophes") as seen:
        assert f.read("12''") == 144.0
        assert f.read(["1'", "12''"])[1] == 144.0
        assert riravu.read_length("12''", mode="compatible") == 144.0
    assert {w.filename for w in seen} == {__file__}  # the caller's line, not the package's
    assert f.read("12''", mode="field") == 12.0
    f.unit = None
    assert f.length_format is riravu.LengthFormat.FEET_INCHES and f.precision == 4
    assert repr(riravu.LengthFormatter(unit=riravu.LengthUnit.MM)) == "LengthFormatter(unit='mm')"


def stub_members() -> Dict[str, List[str]]:
    tree = ast.parse((pathlib.Path(riravu.__file__).parent / "__init__.pyi").read_text())
    return {node.name: [t.targets[0].id for t in node.body  # type: ignore[attr-defined]
                        if isinstance(t, ast.Assign)]
            for node in tree.body if isinstance(node, ast.ClassDef)}


def choices(name: str, kind: str) -> List[str]:
    return [r for r in TABLE if r[1] == name and (kind in r[5] or kind in r[6])][0][3]


@pytest.mark.parametrize("enum, names", [
    (riravu.LengthFormat, choices("format", "length")),
    (riravu.LengthUnit, choices("unit", "length")),
    (riravu.AreaUnit, choices("area_unit", "area")),
    (riravu.VolumeUnit, choices("volume_unit", "volume")),
    (riravu.AngleFormat, choices("format", "angle")),
    (riravu.ReadMode, choices("mode", "length")),
    (riravu.ReadCode, _riravu.code_names()),
    (riravu.ReadCaution, _riravu.caution_names()),
], ids=lambda x: getattr(x, "__name__", ""))
def test_enums_are_the_core_s_and_the_stubs_say_so(enum: Any, names: List[str]) -> None:
    members = [m.name for m in enum]
    assert members == [n.upper().replace("-", "_") for n in names]
    if issubclass(enum, int):
        assert [int(m) for m in enum] == list(range(len(names)))
    else:
        assert [m.value for m in enum] == list(names)
    assert stub_members()[enum.__name__] == members


def test_codes_and_reasons() -> None:
    import pickle
    assert riravu.ReadCode.OUT_OF_RANGE == 10 and riravu.ReadCode.NOT_FINITE == 20
    assert _riravu.code_reason(int(riravu.ReadCode.UNKNOWN_UNIT)) == "unknown unit"
    e = riravu.read_length(["1'", "5 fx"], errors="report")[1][0][1]
    assert e.reason == "unknown unit" and e.kind == "length" and e.noun == "a length"
    back = pickle.loads(pickle.dumps(e))
    assert (type(back), str(back), back.code, back.position, back.column, back.index) == \
        (riravu.ReadError, str(e), e.code, 2, 3, 1)
    strict = pickle.loads(pickle.dumps(riravu.parse_length("12 ft", errors="report")[1][0][1]))
    assert type(strict) is riravu.ParseError and strict.code is riravu.ReadCode.NOT_ACCEPTED


def test_help_puts_the_functions_within_reach() -> None:
    text = pydoc.render_doc(riravu, renderer=pydoc.plaintext)
    lines = text.splitlines()
    assert len(lines) < 1500, len(lines)
    # The enums and the errors together take less than the functions.
    sections: Dict[str, int] = {}
    starts = [i for i, line in enumerate(lines) if re.match(r"^    class |^FUNCTIONS$", line)]
    for here, after in zip(starts, starts[1:] + [len(lines)]):
        sections[lines[here].split("(")[0].split()[-1]] = after - here
    small = [riravu.LengthFormat, riravu.LengthUnit, riravu.AreaUnit, riravu.VolumeUnit,
             riravu.AngleFormat, riravu.ReadMode, riravu.Units, riravu.ReadCode,
             riravu.ReadCaution, riravu.ReadError, riravu.ParseError, riravu.ReadWarning]
    assert sum(sections[c.__name__] for c in small) < sections["FUNCTIONS"] * 1.5, sections
    # Each enum is its members, not every method of str or int.
    for enum in (riravu.LengthFormat, riravu.ReadCode, riravu.Units):
        shown = pydoc.render_doc(enum, renderer=pydoc.plaintext)
        assert "capitalize" not in shown and "bit_length" not in shown
        assert len(shown.splitlines()) < 30 + 2 * len(enum)
    # The description names every function, at the top.
    description = text[:text.index("CLASSES")]
    for name in riravu.__all__:
        if name[0].islower():
            assert name in description, name


def test_missing_values_pass_through() -> None:
    for missing in (None, math.nan, np.float64("nan")):
        assert riravu.format_length(missing) is None
        assert riravu.format_angle(missing, precision=3) is None
        assert math.isnan(riravu.read_length(None if missing is None else missing))
    out = riravu.format_area(np.array([288.0, np.nan]), area_unit="ft")
    assert out.dtype == object and out.tolist() == [riravu.format_area(288.0, area_unit="ft"), None]
    assert np.isnan(riravu.read_scale(["1:2", None, math.nan])[1:]).all()


def test_a_masked_array_s_mask_is_missing() -> None:
    values = np.ma.array([66.5, 12.0, math.inf], mask=[False, True, True])
    assert riravu.format_length(values).tolist() == ["5' 6 1/2\"", None, None]
    ints = np.ma.array([[12, 24]], mask=[[False, True]])
    assert riravu.format_length(ints).tolist() == [["1'", None]]
    assert riravu.format_length(np.ma.masked) is None
    assert math.isnan(riravu.read_length(np.ma.masked))
    texts = np.ma.array(["1'", "5 fx", "2'"], mask=[False, True, False])
    assert riravu.read_length(texts).tolist()[::2] == [12.0, 24.0]
    assert math.isnan(riravu.read_length(texts)[1])
    assert values.data[1] == 12.0 and texts.data[1] == "5 fx"  # the caller's data untouched


def test_no_text_is_nan_or_inf() -> None:
    for function, value, words in [
            (riravu.format_length, math.inf, "cannot write inf as a length: not a finite value"),
            (riravu.format_volume, 1e308, "cannot write 1e+308 as a volume: out of range"),
            (riravu.format_scale, -math.inf, "cannot write -inf as a scale: not a finite value")]:
        kind = function.__name__[len("format_"):]
        options: Dict[str, Any] = {"volume_unit": "mm"} if kind == "volume" else {}
        with pytest.raises(ValueError) as caught:
            function(value, **options)
        assert str(caught.value) == words
        with pytest.raises(ValueError) as caught:
            function(pd_free_grid(value), **options)
        assert str(caught.value) == f"value[(1, 0)]: {words}"
    with pytest.raises(riravu.ReadError) as read:
        riravu.read_length("1" + "0" * 400)
    assert read.value.code is riravu.ReadCode.OUT_OF_RANGE


def pd_free_grid(value: float) -> Any:
    return np.array([[1.0, 2.0], [value, 3.0]])


def test_the_settings_of_a_set_of_keywords_are_resolved_once() -> None:
    # The same keywords by different objects (a computed str, an enum
    # member) are the same options; a changed one is not.
    unit = "".join(["m", "m"])
    a = riravu.format_length(12.5, unit=unit)
    b = riravu.format_length(12.5, unit=riravu.LengthUnit.MM)
    c = riravu.format_length(12.5, unit="MM")
    assert a == b == c == "317.50 mm"
    assert riravu.format_length(12.5, unit="cm") == "31.75 cm"
    assert riravu.format_length(12.5) == "1' 1/2\""

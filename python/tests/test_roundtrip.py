"""Every text format_length writes, read_length reads back within its step."""

from __future__ import annotations

import json
import subprocess
import sys
from typing import Any

import numpy as np
import pytest
from hypothesis import given, settings, strategies as st

import riravu

FORMATS = st.sampled_from(["feet-inches", "fractional", "decimal-feet", "decimal"])
UNITS = st.sampled_from(["in", "ft", "mm", "cm", "m", "yd"])
VALUES = st.floats(min_value=-1e7, max_value=1e7, allow_nan=False)


@settings(max_examples=400, deadline=None, database=None)
@given(value=VALUES, format=FORMATS, unit=UNITS, precision=st.integers(0, 6))
def test_read_back_within_the_step(value: float, format: str, unit: str, precision: int) -> None:
    f = riravu.LengthFormatter(format=format, unit=unit, precision=precision)
    text = f.format(value)
    back = f.read(text)
    assert abs(back - value) <= f.step / 2 * (1 + 1e-9) + abs(value) * 1e-12, text
    assert f.read(f.format(np.array([value, value])).tolist()).tolist() == [back, back]


CHILD = """
import json, sys, riravu
assert riravu.set_decimal_separator(sys.argv[1])
cases = json.loads(sys.argv[2])
out = []
for value, format, unit, precision in cases:
    f = riravu.LengthFormatter(format=format, unit=unit, precision=precision)
    text = f.format(value)
    out.append([text, f.read(text), f.step])
print(json.dumps(out))
"""


@pytest.mark.parametrize("separator", [".", ","])
def test_both_separators(separator: str) -> None:
    cases = st.lists(st.tuples(VALUES, FORMATS, UNITS, st.integers(0, 6)), min_size=300,
                     max_size=300)
    drawn: Any = cases.example()
    done = subprocess.run([sys.executable, "-c", CHILD, separator, json.dumps(drawn)],
                          capture_output=True, text=True, check=True)
    for (value, format, _, _), (text, back, step) in zip(drawn, json.loads(done.stdout)):
        assert abs(back - value) <= step / 2 * (1 + 1e-9) + abs(value) * 1e-12, text
        if format in ("decimal", "decimal-feet") and text.strip("~ -").count("0") < len(text):
            other = "." if separator == "," else ","
            assert other not in text, text

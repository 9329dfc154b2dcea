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
    rng = np.random.default_rng(11)
    formats = ["feet-inches", "fractional", "decimal-feet", "decimal"]
    units = ["in", "ft", "mm", "cm", "m", "yd"]
    drawn: Any = [[float(rng.choice([-1, 1]) * 10 ** rng.uniform(-4, 7)),
                   formats[int(rng.integers(4))], units[int(rng.integers(6))],
                   int(rng.integers(7))] for _ in range(2000)]
    done = subprocess.run([sys.executable, "-c", CHILD, separator, json.dumps(drawn)],
                          capture_output=True, text=True, check=True)
    other = "." if separator == "," else ","
    for (value, format, _, precision), (text, back, step) in zip(drawn, json.loads(done.stdout)):
        assert abs(back - value) <= step / 2 * (1 + 1e-9) + abs(value) * 1e-12, text
        assert other not in text, text
        if format == "decimal" and precision > 0:
            assert separator in text, text

"""Every row of the table of cases (tests/cases/cases.tsv) through the package.

Each row runs twice: as one value (one text) and as an array of one, whose
messages carry the index (``value[0]: ``, ``texts[0]: ``). The rows of the
``,`` separator run in a child process whose separator is set first.
"""

from __future__ import annotations

import json
import math
import os
import struct
import subprocess
import sys
import warnings
from typing import Any, Dict, List, Optional

import numpy as np
import pytest

import riravu
from conftest import REPO

sys.path.insert(0, str(REPO / "tests" / "cases"))
import cases  # noqa: E402

ROWS = cases.load()

# Rows the package cannot run for a reason of Python's own, which want a
# "python: ..." entry in their skip column: (op, kind, options, input) -> why.
PENDING: Dict[tuple, str] = {}


def _why_skipped(row: Any) -> Optional[str]:
    reason = row.skipped("python")
    if reason is None:
        cell = " ".join(n if v == "true" else f"{n}={v}" for n, v in row.options)
        reason = PENDING.get((row.op, row.kind, cell, row.input))
    return reason


def _keywords(row: Any) -> Dict[str, Any]:
    """The row's options as keywords: a count as an int, a flag as a bool."""
    types = {o.name: o.type for o in riravu._options.OPTIONS}
    out: Dict[str, Any] = {}
    for name, value in row.options:
        kind = types.get(name)
        if kind == "count" and value.isdigit():
            out[cases.python_name(name)] = int(value)
        elif kind == "flag" and value.lower() in ("true", "1", "", "false", "0"):
            # The spellings of a flag's text on the command line: Python's is a bool.
            out[cases.python_name(name)] = value.lower() in ("true", "1", "")
        else:
            out[cases.python_name(name)] = value
    return out


def _bits(value: float) -> bytes:
    return struct.pack("<d", value)


def _spelled(message: str) -> str:
    """The message with option names in Python's spelling (area-unit is area_unit)."""
    for o in riravu._options.OPTIONS:
        message = message.replace(f'"{o.name}"', f'"{o.python_name}"')
    return message


def _format(row: Any) -> List[str]:
    problems: List[str] = []
    function = getattr(riravu, "format_" + row.kind)
    keywords = _keywords(row)
    value = None if row.input is None else float(row.input)
    expected_error = TypeError if row.code == "unknown_option" else ValueError
    for many in (False, True):
        try:
            got = function(np.array([np.nan if value is None else value]) if many else value,
                           **keywords)
        except (TypeError, ValueError) as e:
            prefix = "value[0]: " if many and row.code in ("not_finite", "out_of_range") else ""
            if row.ok:
                problems.append(f"many={many}: raised {e!r}")
            elif type(e) is not expected_error or str(e) != prefix + _spelled(row.message):
                problems.append(f"many={many}: {e!r}, not {expected_error.__name__}"
                                f"({prefix + _spelled(row.message)!r})")
            continue
        text = got.tolist()[0] if many else got
        if not row.ok:
            problems.append(f"many={many}: wrote {text!r}, not the refusal {row.code}")
        elif text != row.expected:
            problems.append(f"many={many}: wrote {text!r}, not {row.expected!r}")
    return problems


def _read(row: Any) -> List[str]:
    problems: List[str] = []
    function = getattr(riravu, "read_" + row.kind)
    keywords = _keywords(row)
    option_error = row.code in ("unknown_option", "bad_value", "conflict")
    for many in (False, True):
        with warnings.catch_warnings(record=True) as seen:
            warnings.simplefilter("always")
            try:
                got, report = function([row.input] if many else row.input, errors="report",
                                       **keywords)
            except (TypeError, ValueError) as e:
                expected = TypeError if row.code == "unknown_option" else ValueError
                if not option_error or type(e) is not expected or \
                        str(e) != _spelled(row.message):
                    problems.append(f"many={many}: raised {e!r}")
                continue
        if option_error:
            problems.append(f"many={many}: read, not refused with {row.message!r}")
            continue
        value = float(got[0]) if many else got
        prefix = "texts[0]: " if many else ""
        cautions = [w.message for w in seen if isinstance(w.message, riravu.ReadWarning)]
        if row.ok:
            if report:
                problems.append(f"many={many}: refused: {report[0][1]}")
            elif row.expected is None:
                if not math.isnan(value):
                    problems.append(f"many={many}: read {value!r}, not missing")
            elif _bits(value) != _bits(float(row.expected)):
                problems.append(f"many={many}: read {value!r}, not {row.expected}")
            if row.caution == "none":
                if cautions:
                    problems.append(f"many={many}: warned {cautions[0]}")
            elif not cautions:
                problems.append(f"many={many}: no caution {row.caution}")
            else:
                warning: Any = cautions[0]
                if warning.caution.name.lower() != row.caution or \
                        str(warning) != prefix + row.message:
                    problems.append(f"many={many}: caution {warning.caution.name} "
                                    f"{str(warning)!r}")
            continue
        if not report:
            problems.append(f"many={many}: read {value!r}, not refused with {row.code}")
            continue
        error = report[0][1]
        if error.code.name.lower() != row.code or error.column != row.column or \
                str(error) != prefix + row.message:
            problems.append(f"many={many}: {error.code.name} at {error.column}: {str(error)!r}")
        if not math.isnan(value):
            problems.append(f"many={many}: refused, but gave {value!r}")
    return problems


def check(row: Any) -> List[str]:
    """What the package does otherwise than the row says (nothing when it agrees)."""
    return _format(row) if row.op == "format" else _read(row)


CHILD = """
import json, sys
import riravu
assert riravu.set_decimal_separator(",")
sys.path.insert(0, sys.argv[1])
import test_cases
lines = set(json.loads(sys.argv[2]))
print(json.dumps({row.line: test_cases.check(row) for row in test_cases.ROWS
                  if row.line in lines}))
"""


@pytest.fixture(scope="module")
def comma_results() -> Dict[int, List[str]]:
    lines = [row.line for row in ROWS if row.separator == "," and _why_skipped(row) is None]
    done = subprocess.run([sys.executable, "-c", CHILD, os.path.dirname(__file__),
                           json.dumps(lines)], capture_output=True, text=True,
                          env=dict(os.environ))
    assert done.returncode == 0, done.stderr
    return {int(line): problems for line, problems in json.loads(done.stdout).items()}


def test_the_table_has_rows() -> None:
    assert len(ROWS) > 300
    assert riravu._riravu.decimal_separator() in (0, ord("."))


@pytest.mark.parametrize("row", ROWS, ids=[row.where() for row in ROWS])
def test_row(row: Any, request: Any) -> None:
    reason = _why_skipped(row)
    if reason is not None:
        pytest.skip(f"python: {reason}")
    if row.separator == ",":
        problems = request.getfixturevalue("comma_results")[row.line]
    else:
        problems = check(row)
    assert problems == [], str(row)

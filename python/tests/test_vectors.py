"""Vectorised calls: shapes, containers, missing values, the errors= modes, threads."""

from __future__ import annotations

import math
import threading
import warnings
from typing import Any, List

import numpy as np
import pandas as pd
import pytest

import riravu


def test_format_keeps_the_shape_and_the_index() -> None:
    grid = np.array([[66.5, 12.0], [0.0, -3.0]])
    out = riravu.format_length(grid)
    assert out.shape == (2, 2) and out.dtype.kind == "U"
    assert out.tolist() == [[riravu.format_length(v) for v in row] for row in grid.tolist()]
    assert riravu.format_length(np.zeros((0, 3))).shape == (0, 3)
    assert riravu.format_length((1.0, 2)).tolist() == ['1"', '2"']
    series = pd.Series([66.5, None, 12.0], index=["a", "b", "c"], name="width")
    out_series = riravu.format_length(series)
    assert list(out_series.index) == ["a", "b", "c"] and out_series.name == "width"
    assert out_series.tolist() == ["5' 6 1/2\"", None, "1'"]
    ints = pd.Series([12, 24])
    assert riravu.format_length(ints).tolist() == ["1'", "2'"]


def test_missing_values_stay_missing() -> None:
    assert riravu.format_length(None) is None
    assert riravu.format_length(math.nan) is None
    assert riravu.format_length([1.0, None, math.nan]).tolist() == ['1"', None, None]
    assert math.isnan(riravu.read_length(math.nan))
    values = riravu.read_length(["1'", None, math.nan, np.nan])
    assert values[0] == 12.0 and np.isnan(values[1:]).all()


def test_a_long_text_widens_the_array() -> None:
    values = np.concatenate([np.full(3000, 1.0), [1e300]])
    out = riravu.format_length(values, format="fractional")
    assert out[-1] == riravu.format_length(1e300, format="fractional") and len(out[-1]) > 300
    assert out[0] == '1"'


def test_read_containers() -> None:
    texts = ["5' 6 1/2\"", "12 mm", "1 yd"]
    expected = [riravu.read_length(t) for t in texts]
    assert riravu.read_length(texts).tolist() == expected
    assert riravu.read_length(tuple(texts)).tolist() == expected
    assert riravu.read_length(np.array(texts)).tolist() == expected
    assert riravu.read_length(np.array(texts, dtype=">U12")).tolist() == expected
    assert riravu.read_length(np.array(texts)[::-1]).tolist() == expected[::-1]
    assert riravu.read_length(np.array(texts, dtype=object).reshape(3, 1)).shape == (3, 1)
    assert riravu.read_length(iter(texts)).tolist() == expected
    assert np.isnan(riravu.read_length(pd.Series(["1 ft", None], dtype="string"))[1])
    series = pd.Series(texts, index=[10, 20, 30])
    read = riravu.read_length(series)
    assert list(read.index) == [10, 20, 30] and read.tolist() == expected


def test_errors_modes() -> None:
    texts = ["1'", "5 fx", "2'", "3/0\""]
    with pytest.raises(riravu.ReadError) as caught:
        riravu.read_length(texts)
    assert caught.value.index == 1 and str(caught.value).startswith("texts[1]: cannot read")
    coerced = riravu.read_length(texts, errors="coerce")
    assert coerced[0] == 12.0 and math.isnan(coerced[1]) and coerced[2] == 24.0
    values, report = riravu.read_length(texts, errors="report")
    assert [i for i, _ in report] == [1, 3]
    assert [e.code for _, e in report] == [riravu.ReadCode.UNKNOWN_UNIT,
                                           riravu.ReadCode.ZERO_DENOMINATOR]
    assert np.array_equal(values, coerced, equal_nan=True)
    series = pd.Series(texts, index=list("abcd"))
    _, report = riravu.read_length(series, errors="report")
    assert [i for i, _ in report] == ["b", "d"]
    _, report = riravu.read_length(np.array(texts).reshape(2, 2), errors="report")
    assert [i for i, _ in report] == [(0, 1), (1, 1)]
    value, report = riravu.read_length("5 fx", errors="report")
    assert math.isnan(value) and report[0][1].code is riravu.ReadCode.UNKNOWN_UNIT
    assert riravu.read_length("1'", errors="report") == (12.0, [])
    assert math.isnan(riravu.parse_length("12 ft", errors="coerce"))
    with pytest.raises(riravu.ParseError, match='cannot read "12 ft" as a length'):
        riravu.parse_length(["1'", "12 ft"])


def test_cautions_of_a_column_warn_once() -> None:
    with pytest.warns(riravu.ReadWarning) as seen:
        riravu.read_length(["1'", "5' 13\"", "5' 14\""])
    assert len(seen) == 1
    warning: Any = seen[0].message
    assert warning.index == 1 and warning.count == 2


def test_four_threads_give_the_results_of_one() -> None:
    rng = np.random.default_rng(7)
    values = rng.uniform(-2000, 2000, 200_000)
    whole = riravu.format_length(values)
    texts = whole.tolist()
    read_whole = riravu.read_length(texts)
    quarters = np.array_split(np.arange(len(values)), 4)
    formatted: List[Any] = [None] * 4
    read: List[Any] = [None] * 4

    def work(k: int) -> None:
        for _ in range(3):
            formatted[k] = riravu.format_length(values[quarters[k]])
            read[k] = riravu.read_length([texts[i] for i in quarters[k]])

    threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert np.concatenate(formatted).tolist() == texts
    assert np.concatenate(read).tobytes() == read_whole.tobytes()


def test_repeated_texts_read_as_each_alone() -> None:
    # A long column of a few texts (the call keeps what it read), some not
    # read and some with a caution, against one call per text.
    pool = ["5' 6 1/2\"", "5 fx", "12''", "5' 13\"", "3/", "1 m 20 cm", "", "😀 1'", "7" * 30]
    rng = np.random.default_rng(3)
    texts = [pool[i] for i in rng.integers(0, len(pool), 6000)]
    for mode in ("field", "compatible"):
        with warnings.catch_warnings(record=True) as seen:
            warnings.simplefilter("always")
            values, report = riravu.read_length(texts, mode=mode, errors="report")
            alone = [riravu.read_length(t, mode=mode, errors="report") for t in texts]
        assert values.tobytes() == np.array([v for v, _ in alone]).tobytes()
        assert [(i, e.code, e.column, str(e)) for i, e in report] == \
            [(i, e.code, e.column, f"texts[{i}]: {e}") for i, (_, r) in enumerate(alone)
             for _, e in r]
        cautioned = sum(1 for w in seen if "texts[" not in str(w.message))
        column: Any = [w.message for w in seen if "texts[" in str(w.message)][0]
        assert column.count == cautioned

"""No reference or memory grows over a million calls."""

from __future__ import annotations

import sys
import tracemalloc

import numpy as np

import riravu


def test_references_and_memory_stay_flat() -> None:
    text = "5' 6 1/2\""
    value = 66.5
    values = np.array([66.5, 12.0, 1.0])
    texts = ["5' 6 1/2\"", "5 fx", None]
    for _ in range(1000):  # warm every cache first
        riravu.format_length(value)
        riravu.read_length(text)
    before_refs = (sys.getrefcount(text), sys.getrefcount(value), sys.getrefcount(values))
    tracemalloc.start()
    start, _ = tracemalloc.get_traced_memory()
    for _ in range(1_000_000):
        riravu.format_length(value)
    for _ in range(200_000):
        riravu.read_length(text)
        riravu.format_length(value, format="decimal")
    for _ in range(20_000):
        riravu.format_length(values)
        riravu.read_length(texts, errors="coerce")
    end, _ = tracemalloc.get_traced_memory()
    tracemalloc.stop()
    assert (sys.getrefcount(text), sys.getrefcount(value), sys.getrefcount(values)) == before_refs
    assert end - start < 64 * 1024, end - start

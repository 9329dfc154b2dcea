"""No reference or memory grows over a million calls."""

from __future__ import annotations

import gc
import sys
import tracemalloc

import numpy as np

import riravu

from conftest import SANITIZED

TEXT = "5' 6 1/2\""
VALUE = 66.5
VALUES = np.array([66.5, 12.0, 1.0])
TEXTS = ["5' 6 1/2\"", "5 fx", None]


def calls(scalars: int, vectors: int) -> None:
    for _ in range(scalars):
        riravu.format_length(VALUE)
    for _ in range(scalars // 5):
        riravu.read_length(TEXT)
        riravu.format_length(VALUE, format="decimal")
    for _ in range(vectors):
        riravu.format_length(VALUES)
        riravu.read_length(TEXTS, errors="coerce")
        riravu.read_length(TEXTS, errors="report")
        riravu.format_length([1.0, None])
        try:
            riravu.read_length("5 fx")
        except riravu.ReadError:
            pass
        try:
            riravu.read_length(["1'", 2.0])
        except TypeError:
            pass


def resident() -> int:
    """This process's resident memory in bytes (C++ allocations too)."""
    with open("/proc/self/statm", encoding="ascii") as statm:
        return int(statm.read().split()[1]) * 4096


def test_references_and_memory_stay_flat() -> None:
    calls(1000, 1000)  # every cache warm
    before_refs = (sys.getrefcount(TEXT), sys.getrefcount(VALUE), sys.getrefcount(VALUES))
    tracemalloc.start()
    calls(500_000, 10_000)
    gc.collect()  # garbage in cycles is not a leak
    half, _ = tracemalloc.get_traced_memory()
    half_resident = resident()
    calls(500_000, 10_000)
    gc.collect()
    end, _ = tracemalloc.get_traced_memory()
    end_resident = resident()
    tracemalloc.stop()
    assert (sys.getrefcount(TEXT), sys.getrefcount(VALUE), sys.getrefcount(VALUES)) == before_refs
    # A leak of one small object per call would be megabytes here; the
    # allowance is for the test runner's own bookkeeping.
    assert end - half < 64 * 1024, (half, end)
    # AddressSanitizer's allocator keeps what is freed in quarantine: the
    # resident size says nothing there (its suite runs without leak checks).
    if not SANITIZED:
        assert end_resident - half_resident < 2 * 1024 * 1024, (half_resident, end_resident)

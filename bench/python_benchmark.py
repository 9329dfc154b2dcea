#!/usr/bin/python3
"""Times the riravu Python package against plain Python on 1,000,000 lengths.

    /usr/bin/python3 bench/python_benchmark.py            # with riravu importable
    .venv/bin/python bench/python_benchmark.py            # from the README's venv

The values are lengths of building parts, 0 to 100 feet in sixteenths of an
inch, in a float64 numpy array. Each case runs REPEAT times, interleaved with
its anchor, and the fastest run of each counts:

  format    riravu.format_length(array)          vs [f"{v:.2f}" for v in array.tolist()]
  read      riravu.read_length(texts)            vs [float(s) for s in the f-string texts]
            (texts: the list of what format_length wrote, like 5' 6 1/2"), in the field
            mode, the default
  readc     riravu.read_length(texts, mode="compatible")   vs the same anchor
  scalar    riravu.format_length(x), x = 66.5    vs f"{x:.2f}"
  options   riravu.format_length(x, format="decimal", unit="mm")  vs f"{x:.2f}"
  read1     riravu.read_length(t), t = 5' 6 1/2"  vs float(s), s = "66.50"
  threads4  4 threads, format_length of a quarter each, vs one thread on the whole

The single-core cases run pinned to one CPU, when the machine lets this
process choose (--no-pin leaves it alone); the threads may use any CPU. The last
line sums the ratios up:
  python-bench: format=0.19x read=0.67x readc=0.57x scalar=0.40x options=0.89x read1=3.05x threads4=0.29x
"""

from __future__ import annotations

import argparse
import os
import threading
import time
import timeit
from typing import Callable, List

import numpy as np

import riravu


def fastest(runs: List[float]) -> float:
    return min(runs)


def timed(function: Callable[[], object]) -> float:
    start = time.perf_counter()
    function()
    return time.perf_counter() - start


def pin(cpus: int, enabled: bool) -> str:
    if not enabled or not hasattr(os, "sched_setaffinity"):
        return "not pinned"
    available = sorted(os.sched_getaffinity(0))
    if len(available) < cpus:
        return "not pinned"
    chosen = set(available[-cpus:])
    os.sched_setaffinity(0, chosen)
    return "CPUs " + ",".join(map(str, sorted(chosen)))


def main() -> int:
    parser = argparse.ArgumentParser(description="riravu against plain Python")
    parser.add_argument("--count", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=7)
    parser.add_argument("--no-pin", action="store_true")
    args = parser.parse_args()

    everything = os.sched_getaffinity(0) if hasattr(os, "sched_getaffinity") else set()
    rng = np.random.default_rng(2026)
    values = np.round(rng.uniform(0.0, 1200.0, args.count) * 16) / 16
    as_list = values.tolist()
    texts = riravu.format_length(values).tolist()
    plain = [f"{v:.2f}" for v in as_list]
    assert riravu.read_length(texts).tolist() == as_list

    where = pin(1, not args.no_pin)
    print(f"riravu {riravu.__version__}, {args.count} values, best of {args.repeat}, {where}")
    format_runs: List[float] = []
    format_anchor: List[float] = []
    read_runs: List[float] = []
    read_anchor: List[float] = []
    readc_runs: List[float] = []
    for _ in range(args.repeat):
        format_runs.append(timed(lambda: riravu.format_length(values)))
        format_anchor.append(timed(lambda: [f"{v:.2f}" for v in values.tolist()]))
        read_runs.append(timed(lambda: riravu.read_length(texts)))
        read_anchor.append(timed(lambda: [float(s) for s in plain]))
        readc_runs.append(timed(lambda: riravu.read_length(texts, mode="compatible")))

    calls = 200_000
    scope = {"riravu": riravu, "x": 66.5}
    scalar_runs: List[float] = []
    scalar_anchor: List[float] = []
    for _ in range(args.repeat):
        scalar_runs.append(timeit.timeit("format_length(x)", number=calls,
                                         globals=dict(scope, format_length=riravu.format_length)))
        scalar_anchor.append(timeit.timeit('f"{x:.2f}"', number=calls, globals=scope))

    # One value or one text with options given: the keywords are resolved
    # into settings once, and found again on every call.
    one = dict(scope, format_length=riravu.format_length, read_length=riravu.read_length,
               t="5' 6 1/2\"", s="66.50")
    options_runs: List[float] = []
    options_anchor: List[float] = []
    read1_runs: List[float] = []
    read1_anchor: List[float] = []
    for _ in range(args.repeat):
        options_runs.append(timeit.timeit('format_length(x, format="decimal", unit="mm")',
                                          number=calls, globals=one))
        options_anchor.append(timeit.timeit('f"{x:.2f}"', number=calls, globals=one))
        read1_runs.append(timeit.timeit("read_length(t)", number=calls, globals=one))
        read1_anchor.append(timeit.timeit("float(s)", number=calls, globals=one))

    # The threads get every CPU this process may use: four fixed ones on a
    # shared machine are as likely as not busy with someone else's work.
    if everything and not args.no_pin:
        os.sched_setaffinity(0, everything)
    where4 = f"{len(everything) or os.cpu_count()} CPUs to choose from"
    quarters = np.array_split(values, 4)

    def four() -> None:
        threads = [threading.Thread(target=riravu.format_length, args=(q,)) for q in quarters]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

    one_runs: List[float] = []
    four_runs: List[float] = []
    for _ in range(args.repeat):
        one_runs.append(timed(lambda: riravu.format_length(values)))
        four_runs.append(timed(four))

    def line(name: str, runs: List[float], anchor: List[float], unit: float, what: str) -> float:
        ratio = fastest(runs) / fastest(anchor)
        print(f"  {name:<9} {fastest(runs) * unit:9.1f} {what}   anchor {fastest(anchor) * unit:9.1f}"
              f" {what}   {ratio:.2f}x")
        return ratio

    fmt = line("format", format_runs, format_anchor, 1e3, "ms")
    read = line("read", read_runs, read_anchor, 1e3, "ms")
    readc = line("readc", readc_runs, read_anchor, 1e3, "ms")
    scalar = line("scalar", scalar_runs, scalar_anchor, 1e9 / calls, "ns")
    options = line("options", options_runs, options_anchor, 1e9 / calls, "ns")
    read1 = line("read1", read1_runs, read1_anchor, 1e9 / calls, "ns")
    print(f"  (threads: {where4})")
    threads4 = line("threads4", four_runs, one_runs, 1e3, "ms")
    print(f"python-bench: format={fmt:.2f}x read={read:.2f}x readc={readc:.2f}x scalar={scalar:.2f}x "
          f"options={options:.2f}x read1={read1:.2f}x threads4={threads4:.2f}x")
    return 0


if __name__ == "__main__":
    raise SystemExit(main())

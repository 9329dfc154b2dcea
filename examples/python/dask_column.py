"""Converts a column of typed lengths in a large CSV file to inches with Dask.

Each partition of the file is read by a worker process of a
distributed.LocalCluster, which imports riravu and reads its slice of the
column in one vectorised call. The same code runs on a real cluster: give
--scheduler the address of a running dask scheduler (``dask scheduler`` on
one machine, ``dask worker tcp://HOST:8786`` on each of the others, riravu
installed on every one of them) instead of --workers.

    /usr/bin/python3 examples/python/dask_column.py --generate 1000000 rows.csv
    /usr/bin/python3 examples/python/dask_column.py rows.csv length --workers 2 --output inches.csv
"""

from __future__ import annotations

import argparse
import sys
import time
from typing import Any, Optional

import numpy as np
import pandas as pd

import riravu


def to_inches(texts: Any, mode: str = "compatible") -> Any:
    """One partition's column of texts as inches (NaN where a text is not a length)."""
    return riravu.read_length(texts, mode=mode, errors="coerce")


def generate(path: str, rows: int, seed: int = 1) -> None:
    """Writes a CSV of `rows` rows: an id, a typed length and a quantity."""
    rng = np.random.default_rng(seed)
    inches = np.round(rng.uniform(0, 1200, rows) * 16) / 16
    texts = riravu.format_length(inches)
    other = riravu.format_length(inches, format="decimal", unit="mm", precision=1)
    typed = np.where(rng.random(rows) < 0.25, other, texts)
    frame = pd.DataFrame({"id": np.arange(rows), "length": typed,
                          "quantity": rng.integers(1, 20, rows)})
    frame.to_csv(path, index=False)


def convert(path: str, column: str, workers: int = 2, scheduler: Optional[str] = None,
            blocksize: str = "2MB", mode: str = "compatible",
            timing: Optional[dict[str, float]] = None) -> "pd.Series[float]":
    """The column of the CSV as inches, computed on a cluster; in the file's order.

    `timing`, when given, gets "seconds": the time of the work once the
    cluster is up (reading the file, converting, gathering the result).
    """
    import dask.dataframe as dd
    from distributed import Client, LocalCluster

    cluster = None
    if scheduler is None:
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    else:
        client = Client(scheduler)
    try:
        client.wait_for_workers(workers if scheduler is None else 1)
        start = time.perf_counter()
        frame = dd.read_csv(path, blocksize=blocksize, dtype={column: "object"})
        # riravu.read_length itself goes to the workers: it pickles by name,
        # and each worker imports riravu to run it on its partitions.
        inches = frame[column].map_partitions(riravu.read_length, mode=mode, errors="coerce",
                                              meta=(column, "f8"))
        result: pd.Series[float] = inches.compute().reset_index(drop=True)
        if timing is not None:
            timing["seconds"] = time.perf_counter() - start
        return result
    finally:
        client.close()
        if cluster is not None:
            cluster.close()


def convert_here(path: str, column: str, mode: str = "compatible") -> "pd.Series[float]":
    """The same in this process alone, for comparison."""
    frame = pd.read_csv(path, dtype={column: "object"})
    result: pd.Series[float] = to_inches(frame[column], mode)
    return result


def main(argv: Optional[list[str]] = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("csv")
    parser.add_argument("column", nargs="?", default="length")
    parser.add_argument("--generate", type=int, metavar="ROWS",
                        help="write a CSV of ROWS generated rows and stop")
    parser.add_argument("--workers", type=int, default=2)
    parser.add_argument("--scheduler", help="address of a running dask scheduler")
    parser.add_argument("--mode", default="compatible", choices=["compatible", "field"])
    parser.add_argument("--output", help="write the inches here as CSV")
    args = parser.parse_args(argv)
    if args.generate is not None:
        generate(args.csv, args.generate)
        return 0
    timing: dict[str, float] = {}
    inches = convert(args.csv, args.column, args.workers, args.scheduler, mode=args.mode,
                     timing=timing)
    seconds = timing["seconds"]
    print(f"{len(inches)} rows, {int(inches.isna().sum())} not read, {seconds:.2f} s, "
          f"{len(inches) / seconds:,.0f} rows/s", file=sys.stderr)
    if args.output:
        inches.to_frame("inches").to_csv(args.output, index=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The stubs type-check under mypy --strict; the Dask example gives the single-process result."""

from __future__ import annotations

import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

import riravu

from conftest import REPO

HERE = pathlib.Path(__file__).resolve().parent


def test_mypy_strict_on_the_stubs_the_snippet_and_the_examples() -> None:
    if subprocess.run([sys.executable, "-m", "mypy", "--version"],
                      capture_output=True).returncode != 0:
        pytest.skip("mypy is not installed (Debian: mypy)")
    # The stub of the compiled module is checked as a file of its own.
    stubs = pathlib.Path(riravu.__file__).parent
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--config-file", str(HERE / "mypy.ini"),
         "--cache-dir", os.devnull, str(stubs / "_riravu.pyi")],
        capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--config-file", str(HERE / "mypy.ini"),
         "--cache-dir", os.devnull, str(HERE / "typing_snippet.py"),
         str(REPO / "examples" / "python")],
        capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr


def test_the_module_stub_names_what_the_module_has() -> None:
    import ast
    from riravu import _riravu
    tree = ast.parse((pathlib.Path(riravu.__file__).parent / "_riravu.pyi").read_text())
    named = set()
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            named.add(node.name)
        elif isinstance(node, ast.AnnAssign) and isinstance(node.target, ast.Name):
            named.add(node.target.id)
    public = {n for n in named if not n.startswith("_")}
    assert public == {n for n in dir(_riravu) if not n.startswith("_")}


def test_dask_example_on_two_workers(tmp_path: pathlib.Path) -> None:
    pytest.importorskip("distributed")
    sys.path.insert(0, str(REPO / "examples" / "python"))
    try:
        import dask_column  # type: ignore[import-not-found, unused-ignore]
    finally:
        sys.path.pop(0)
    path = str(tmp_path / "rows.csv")
    dask_column.generate(path, 1_000_000)
    on_cluster = dask_column.convert(path, "length", workers=2)
    here = dask_column.convert_here(path, "length")
    assert len(on_cluster) == 1_000_000
    assert on_cluster.to_numpy().tobytes() == here.to_numpy().tobytes()
    assert not np.isnan(here.to_numpy()).any()

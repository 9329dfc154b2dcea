"""Shared fixtures: the riravu tool of the same build, and running Python in a child."""

from __future__ import annotations

import os
import pathlib
import shutil
import subprocess
import sys
from typing import List, Optional

import pytest

REPO = pathlib.Path(os.environ.get("RIRAVU_REPO", pathlib.Path(__file__).resolve().parents[2]))


def _tool() -> Optional[str]:
    given = os.environ.get("RIRAVU_TOOL")
    if given:
        return given
    for preset in ("dev", "release", "release-gcc"):
        candidate = REPO / "build" / preset / "tools" / "riravu" / "riravu"
        if candidate.exists():
            return str(candidate)
    return shutil.which("riravu")


@pytest.fixture(scope="session")
def tool() -> str:
    """The riravu program; tests comparing with it skip without one."""
    path = _tool()
    if path is None:
        pytest.skip("no riravu program: set RIRAVU_TOOL or build the dev preset")
    return path


def run_tool(tool: str, args: List[str]) -> List[str]:
    done = subprocess.run([tool, *args], capture_output=True, text=True, check=True)
    return done.stdout.splitlines()


def run_python(code: str, *args: str) -> str:
    """Runs `code` in a new interpreter (a fresh separator latch); its stdout."""
    done = subprocess.run([sys.executable, "-c", code, *args], capture_output=True, text=True,
                          env=dict(os.environ))
    assert done.returncode == 0, done.stderr
    return done.stdout

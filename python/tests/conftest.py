"""Shared fixtures: the riravu tool of the same build, and running Python in a child."""

from __future__ import annotations

import os
import pathlib
import shutil
import subprocess
import sys
from typing import Dict, List, Optional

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


def tool_environment() -> Dict[str, str]:
    """The environment for the tool: this one without a preloaded sanitizer runtime.

    Under the sanitizers the interpreter runs with the runtime preloaded for the
    module, and the tool of the same build has it linked in, which refuses a second.
    """
    env = dict(os.environ)
    if env.get("RIRAVU_SANITIZED"):
        env.pop("LD_PRELOAD", None)
    return env


def run_tool_process(tool: str, args: List[str]) -> "subprocess.CompletedProcess[str]":
    return subprocess.run([tool, *args], capture_output=True, text=True, env=tool_environment())


def run_tool(tool: str, args: List[str]) -> List[str]:
    done = run_tool_process(tool, args)
    assert done.returncode == 0, done.stderr
    return done.stdout.splitlines()


SANITIZED = bool(os.environ.get("RIRAVU_SANITIZED"))


def run_python(code: str, *args: str) -> str:
    """Runs `code` in a new interpreter (a fresh separator latch); its stdout."""
    done = subprocess.run([sys.executable, "-c", code, *args], capture_output=True, text=True,
                          env=dict(os.environ))
    assert done.returncode == 0, done.stderr
    return done.stdout

"""Runs every row of the table of cases (tests/cases/cases.tsv) through the
riravu program, as a person would type it, and compares what it prints.

    python3 cases_tool.py PROGRAM [TABLE]

A row becomes one command: `riravu KIND format|parse --option=value ...
[--decimal-separator ,] -- INPUT`, the input as the one argument, or a
missing value (\\N) as one blank line of standard input. The row holds when
  - standard output is the expected text (format) or value digits (read),
    one line; a missing value and a refused input leave the line blank;
  - the exit status is 0, or 1 for a refused input; 2 for options the core
    refuses (Set, Resolve), whose message is then the first line of standard
    error, before the usage;
  - standard error is "riravu: <message>" for a refused input,
    "riravu: warning: <message>" for a caution, and empty otherwise.
The tool shows a code and a column only through the message, which is
compared whole. Rows whose skip column names the tool are left out; the
count of rows run and skipped is printed. Exit status 1 when a row fails.
"""

from __future__ import annotations

import os
import re
import subprocess
import sys
from typing import List, Optional, Tuple

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cases"))

import cases  # noqa: E402  (tests/cases/cases.py)

# Codes of a row whose options the core refuses: the tool reports them as a
# usage error, status 2.
OPTION_CODES = ("unknown_option", "bad_value", "conflict")


def environment() -> dict:
    env = {k: v for k, v in os.environ.items()
           if not (k.startswith("LC_") or k in ("LANG", "LANGUAGE"))}
    env["LC_ALL"] = "C"
    return env


def command(row: "cases.Row") -> Tuple[Optional[List[str]], bytes, str]:
    """The arguments and standard input of `row`, or None and why the tool cannot run it."""
    op = "format" if row.op == "format" else "parse"
    args = [row.kind, op]
    for name, value in row.options:
        # A flag alone as a person types it; any other value after "=".
        args.append("--" + name if value == "true" else "--%s=%s" % (name, value))
    if row.separator == ",":
        args += ["--decimal-separator", ","]
    if row.input is None:
        return args, b"\n", ""
    if any(0xD800 <= ord(c) <= 0xDFFF for c in row.input):
        return None, b"", "an unpaired surrogate has no UTF-8 bytes to pass"
    if row.input.strip(" \t") == "":
        return None, b"", "a blank value is copied through as a blank line"
    data = row.input.encode("utf-8")
    if "\0" in row.input:
        if "\n" in row.input or "\r" in row.input:
            return None, b"", "a NUL cannot be in an argument, nor a line break in a line"
        return args, data + b"\n", ""
    return args + ["--", row.input], b"", ""


def spelled(row: "cases.Row") -> str:
    """The message of an option row with the option named as the tool names it: the table's
    'unit: "furlong" is not ...' and 'unknown option "presicion"; did you mean "precision"?'
    are the tool's '--unit: "furlong" is not ...' and 'unknown option "--presicion"; ...'."""
    if row.code == "unknown_option":
        return re.sub(r'"([a-z][a-z-]*)"', r'"--\1"', row.message)
    if row.code == "bad_value":
        return "--" + row.message
    return row.message


def expected(row: "cases.Row") -> Tuple[str, int, str]:
    """What `row` should print on standard output, its exit status and standard error."""
    if row.code in OPTION_CODES:
        return "", 2, "riravu: " + spelled(row) + "\n"
    if row.code != "ok":
        return "\n", 1, "riravu: " + row.message + "\n"
    out = ("" if row.expected is None else row.expected) + "\n"
    err = "riravu: warning: " + row.message + "\n" if row.caution != "none" else ""
    return out, 0, err


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    program = sys.argv[1]
    table = sys.argv[2] if len(sys.argv) > 2 else cases.TABLE
    env = environment()
    failures = []
    cannot = []
    run = skipped = 0
    for row in cases.load(table):
        if row.skipped("tool") is not None:
            skipped += 1
            continue
        args, stdin, why = command(row)
        if args is None:
            cannot.append("%s: %s" % (row, why))
            continue
        run += 1
        result = subprocess.run([program] + args, input=stdin, capture_output=True, env=env)
        out = result.stdout.decode("utf-8", "replace")
        err = result.stderr.decode("utf-8", "replace")
        want_out, want_status, want_err = expected(row)
        if stdin and want_err:
            # A line of standard input is reported with its number.
            want_err = "\n".join(line.replace("riravu: ", "riravu: line 1: ", 1) if line else line
                                  for line in want_err.split("\n"))
        if want_status == 2:
            # The usage that follows the message is the tool's own.
            err = err[:err.find("\n") + 1]
        if (out, result.returncode, err) != (want_out, want_status, want_err):
            failures.append("%s\n  riravu %s\n  stdout %r, want %r\n  status %d, want %d\n"
                            "  stderr %r\n  want   %r"
                            % (row, " ".join(args), out, want_out, result.returncode,
                               want_status, err, want_err))
    for failure in failures:
        print("FAIL " + failure)
    for row in cannot:
        print("CANNOT RUN (needs a tool skip) " + row)
    print("%d rows run, %d failed, %d skipped by the table, %d the tool cannot run"
          % (run, len(failures), skipped, len(cannot)))
    return 1 if failures or cannot else 0


if __name__ == "__main__":
    sys.exit(main())

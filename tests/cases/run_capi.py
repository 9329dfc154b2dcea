"""Runs every row of cases.tsv through the C ABI (frontend/riravu.h) by ctypes.

    /usr/bin/python3 tests/cases/run_capi.py path/to/libriravu.so

Options are set by the core's names, values written with riravu_format (NaN
for a missing value) and texts read with riravu_read, as UTF-8 and again as
UTF-16 (riravu_read_utf16), which must agree. The rows of ',' run in a child
process that first sets the separator to ','. The option tables
(riravu_option_*) are checked against the option list in the table's header.
Exit status 0 when every row passes, 1 otherwise.
"""

from __future__ import annotations

import ctypes
import math
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cases  # noqa: E402

FACE = "c"
RIRAVU_MISSING = -5
STATUS = {-1: "unknown_option", -2: "bad_value", -3: "conflict", -4: "argument",
          -10: "out_of_range", -20: "not_finite"}


class Reading(ctypes.Structure):
    _fields_ = [("value", ctypes.c_double), ("code", ctypes.c_int), ("caution", ctypes.c_int),
                ("position", ctypes.c_long), ("length", ctypes.c_long),
                ("column", ctypes.c_long), ("message", ctypes.c_char * 1024)]


def load(path: str) -> ctypes.CDLL:
    lib = ctypes.CDLL(path)
    c_p = ctypes.c_void_p
    sig = {
        "riravu_version": (ctypes.c_char_p, []),
        "riravu_options_new": (c_p, [ctypes.c_char_p]),
        "riravu_options_free": (None, [c_p]),
        "riravu_options_set": (ctypes.c_int, [c_p, ctypes.c_char_p, ctypes.c_char_p]),
        "riravu_options_error": (ctypes.c_char_p, [c_p]),
        "riravu_format": (ctypes.c_int, [c_p, ctypes.c_double, ctypes.c_char_p, ctypes.c_size_t]),
        "riravu_format_error": (ctypes.c_int,
                                [c_p, ctypes.c_double, ctypes.c_char_p, ctypes.c_size_t]),
        "riravu_read": (ctypes.c_int, [c_p, ctypes.c_char_p, ctypes.c_size_t,
                                       ctypes.POINTER(Reading)]),
        "riravu_read_utf16": (ctypes.c_int, [c_p, ctypes.POINTER(ctypes.c_uint16), ctypes.c_size_t,
                                             ctypes.POINTER(Reading)]),
        "riravu_option_count": (ctypes.c_int, []),
        "riravu_option_name": (ctypes.c_char_p, [ctypes.c_int]),
        "riravu_option_type": (ctypes.c_char_p, [ctypes.c_int]),
        "riravu_option_takes": (ctypes.c_int, [ctypes.c_int, ctypes.c_char_p, ctypes.c_int]),
        "riravu_choice_count": (ctypes.c_int, [ctypes.c_int]),
        "riravu_choice_name": (ctypes.c_char_p, [ctypes.c_int, ctypes.c_int]),
        "riravu_code_name": (ctypes.c_char_p, [ctypes.c_int]),
        "riravu_caution_name": (ctypes.c_char_p, [ctypes.c_int]),
        "riravu_set_decimal_separator": (ctypes.c_int, [ctypes.c_char]),
    }
    for name, (restype, argtypes) in sig.items():
        f = getattr(lib, name)
        f.restype = restype
        f.argtypes = argtypes
    return lib


def _text(buffer_fn, *args) -> str:
    """Calls a riravu_format-like function twice: for the length, then into a buffer of it."""
    n = buffer_fn(*args, None, 0)
    if n < 0:
        return n
    buf = ctypes.create_string_buffer(n + 1)
    m = buffer_fn(*args, buf, n + 1)
    assert m == n, (m, n)
    return buf.raw[:n].decode("utf-8")


def _name(fn, i) -> str:
    p = fn(i)
    return "" if p is None else p.decode()


def answer(lib: ctypes.CDLL, row: cases.Row) -> dict:
    """What the C ABI makes of the row, in the table's columns (value: the bits read)."""
    out = dict(expected="", code="ok", column=None, caution="none", message="", value=None)
    o = lib.riravu_options_new(row.kind.encode())
    assert o, row.kind
    try:
        for name, value in row.options:
            status = lib.riravu_options_set(o, name.encode(), value.encode())
            if status != 0:
                out["code"] = STATUS.get(status, str(status))
                out["message"] = lib.riravu_options_error(o).decode()
                return out
        if row.op == "format":
            value = math.nan if row.input is None else float(row.input)
            text = _text(lib.riravu_format, o, value)
            if isinstance(text, str):
                out["expected"] = text
            elif text == RIRAVU_MISSING:
                out["expected"] = None
            else:
                out["code"] = STATUS.get(text, str(text))
                out["message"] = _text(lib.riravu_format_error, o, value)
            return out
        data = row.input.encode("utf-8")
        r = Reading()
        code = lib.riravu_read(o, data, len(data), ctypes.byref(r))
        assert code == r.code, (code, r.code)
        units = row.input.encode("utf-16-le")
        wide = (ctypes.c_uint16 * (len(units) // 2)).from_buffer_copy(units)
        r16 = Reading()
        lib.riravu_read_utf16(o, wide, len(units) // 2, ctypes.byref(r16))
        if code < 0:
            out["code"] = STATUS.get(code, str(code))
            out["message"] = r.message.decode()
            return out
        out["code"] = _name(lib.riravu_code_name, r.code)
        out["caution"] = _name(lib.riravu_caution_name, r.caution)
        out["message"] = r.message.decode("utf-8")
        if r.code == 0:
            out["value"] = r.value
            out["expected"] = cases.number_text(r.value)
        else:
            out["column"] = r.column if r.position >= 0 else None
            if r.position >= 0:
                # position and length count bytes of the UTF-8 given.
                part = data[r.position:r.position + r.length]
                assert r.position + r.length <= len(data), (r.position, r.length)
                part.decode("utf-8")  # whole characters
        same = (r16.code, r16.caution, r16.column, r16.message, struct.pack("<d", r16.value))
        mine = (r.code, r.caution, r.column, r.message, struct.pack("<d", r.value))
        if same != mine:
            out["utf16"] = "UTF-16 reading differs: %r, UTF-8 %r" % (same, mine)
        return out
    finally:
        lib.riravu_options_free(o)


def check(lib: ctypes.CDLL, row: cases.Row) -> list:
    """The row's mismatches, as texts."""
    got = answer(lib, row)
    bad = []

    def differ(what, mine, want):
        if mine != want:
            bad.append("%s: %r, expected %r" % (what, mine, want))

    differ("code", got["code"], row.code)
    if row.op == "read" and row.code == "ok" and got["value"] is not None:
        want = struct.pack("<d", float(row.expected))
        if struct.pack("<d", got["value"]) != want:
            bad.append("value: %s, expected %s" % (cases.number_text(got["value"]), row.expected))
    else:
        differ("text", got["expected"], row.expected)
    differ("column", got["column"], row.column)
    differ("caution", got["caution"], row.caution)
    differ("message", got["message"], row.message)
    if "utf16" in got:
        bad.append(got["utf16"])
    return bad


def check_option_tables(lib: ctypes.CDLL) -> list:
    """The C ABI's options against the table header's option list."""
    bad = []
    listed = cases.option_list()
    count = lib.riravu_option_count()
    names = [lib.riravu_option_name(i).decode() for i in range(count)]
    if names != [o.name for o in listed]:
        bad.append("options %r, the table lists %r" % (names, [o.name for o in listed]))
    for i, option in enumerate(listed[:count]):
        if lib.riravu_option_type(i).decode() != option.type:
            bad.append("%s: type %s, listed %s" % (option.name, lib.riravu_option_type(i), option.type))
        choices = [lib.riravu_choice_name(i, c).decode() for c in range(lib.riravu_choice_count(i))]
        if choices != option.choices:
            bad.append("%s: choices %r, listed %r" % (option.name, choices, option.choices))
        for kind in cases.KINDS:
            for writing, listed_kinds in ((1, option.writes), (0, option.reads)):
                takes = lib.riravu_option_takes(i, kind.encode(), writing) == 1
                if takes != (kind in listed_kinds):
                    bad.append("%s: %s %s %s" % (option.name, "writing" if writing else "reading",
                                                 kind, "takes it" if takes else "does not"))
    for edge in (-1, count):
        if lib.riravu_option_name(edge) is not None or lib.riravu_option_type(edge) is not None:
            bad.append("option %d out of range has a name or type" % edge)
        if lib.riravu_choice_name(edge, 0) is not None or lib.riravu_option_takes(edge, b"length", 1):
            bad.append("option %d out of range has a choice or takes a kind" % edge)
    return bad


def run_rows(lib_path: str, separator: str) -> int:
    lib = load(lib_path)
    if lib.riravu_set_decimal_separator(separator.encode()) != 1:
        print("run_capi: the separator %r did not take effect" % separator)
        return 1
    failed = run = skipped = 0
    for row in cases.load():
        if row.separator != separator:
            continue
        if row.skipped(FACE) is not None:
            skipped += 1
            continue
        if row.op == "read" and row.input is None:
            print("%s: a missing text to read, which the C ABI cannot take: the row needs a c: skip"
                  % row.where())
            failed += 1
            continue
        run += 1
        bad = check(lib, row)
        if bad:
            failed += 1
            print("%s\n    %s" % (row, "\n    ".join(bad)))
    print("run_capi: separator %s: %d rows run, %d failed, %d skipped" % (separator, run, failed, skipped))
    return 1 if failed or run == 0 else 0


def main(argv: list) -> int:
    if len(argv) == 3 and argv[2] in (".", ","):
        return run_rows(argv[1], argv[2])
    if len(argv) != 2:
        print("usage: run_capi.py LIBRIRAVU [SEPARATOR]", file=sys.stderr)
        return 2
    lib = load(argv[1])
    bad = check_option_tables(lib)
    for b in bad:
        print("option tables: " + b)
    status = 1 if bad else 0
    # Each separator in a process of its own: it is set once, before use.
    for separator in (".", ","):
        child = subprocess.run([sys.executable, os.path.abspath(__file__), argv[1], separator])
        status |= 1 if child.returncode != 0 else 0
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))

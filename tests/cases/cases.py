"""The table of cases (cases.tsv), loaded for any face's tests.

No dependencies beyond the standard library. The format is README.md's:

    import cases
    for row in cases.load():
        row.line, row.op, row.kind, row.options, row.separator, row.input, ...

Text columns (input, expected, message) are unescaped; ``\\N`` in input or
expected is None; options are an ordered list of (name, value) pairs by the
core's names, a flag given alone has the value "true".
"""

from __future__ import annotations

import os
import re
from dataclasses import dataclass, field
from typing import Iterator, List, Optional, Tuple

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "cases.tsv")

COLUMNS = ("op", "kind", "options", "separator", "input", "expected", "code",
           "column", "caution", "message", "skip")
MISSING = "\\N"

OPS = ("format", "read")
KINDS = ("length", "area", "volume", "angle", "scale")


@dataclass
class Row:
    line: int                         # 1-based line of cases.tsv
    op: str                           # "format" or "read"
    kind: str                         # "length", "area", ...
    options: List[Tuple[str, str]]    # [("unit", "mm"), ("no-marker", "true")]
    separator: str                    # "." or ","
    input: Optional[str]              # text (read) or number text (format); None: missing
    expected: Optional[str]           # text or shortest value digits; None: missing; "" on error
    code: str                         # "ok" or a code name
    column: Optional[int]             # 1-based code points; None where it cannot tell
    caution: str                      # "none" or a caution name
    message: str                      # the whole message, or ""
    skip: dict = field(default_factory=dict)  # face -> reason

    @property
    def ok(self) -> bool:
        return self.code == "ok"

    def skipped(self, face: str) -> Optional[str]:
        """The reason `face` ("core", "tool", "python", "js", "c") skips the row, or None."""
        return self.skip.get(face)

    def value(self) -> Optional[float]:
        """format: the input as a float (None when missing); read: the expected value."""
        text = self.input if self.op == "format" else self.expected
        if text is None or text == "":
            return None
        return float(text)

    def where(self) -> str:
        return "cases.tsv:%d" % self.line

    def __str__(self) -> str:
        opts = " ".join(n if v == "true" else "%s=%s" % (n, v) for n, v in self.options)
        return "%s: %s %s [%s] sep %s %r" % (self.where(), self.op, self.kind, opts,
                                              self.separator, self.input)


_ESCAPE = re.compile(r"\\(u\{([0-9A-Fa-f]{1,6})\}|.)", re.S)
_SIMPLE = {"\\": "\\", "t": "\t", "n": "\n", "r": "\r"}


def unescape(text: str) -> str:
    """A text column's text: \\\\ \\t \\n \\r and \\u{XXXX} (surrogates kept as lone code points)."""
    def one(m: "re.Match[str]") -> str:
        if m.group(2) is not None:
            return chr(int(m.group(2), 16))
        c = m.group(1)
        if c in _SIMPLE:
            return _SIMPLE[c]
        raise ValueError("unknown escape \\%s" % c)
    return _ESCAPE.sub(one, text)


def escape(text: str) -> str:
    """The inverse of unescape, for writing rows: only \\ tab LF CR, U+00A0 and surrogates escaped."""
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\u00a0" or 0xD800 <= ord(ch) <= 0xDFFF or (ord(ch) < 0x20):
            out.append("\\u{%04X}" % ord(ch))
        else:
            out.append(ch)
    return "".join(out)


def _text(cell: str) -> Optional[str]:
    return None if cell == MISSING else unescape(cell)


def parse_options(cell: str) -> List[Tuple[str, str]]:
    out: List[Tuple[str, str]] = []
    for word in cell.split():
        name, eq, value = word.partition("=")
        out.append((name, value if eq else "true"))
    return out


def parse_skip(cell: str) -> dict:
    out = {}
    for part in cell.split(";"):
        part = part.strip()
        if not part:
            continue
        face, _, reason = part.partition(":")
        out[face.strip()] = reason.strip()
    return out


def load(path: str = TABLE) -> List[Row]:
    return list(iter_rows(path))


def iter_rows(path: str = TABLE) -> Iterator[Row]:
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    header_seen = False
    for number, line in enumerate(lines, 1):
        if line.endswith("\r"):
            raise ValueError("cases.tsv:%d: carriage return at end of line" % number)
        if not line or line.startswith("#"):
            continue
        cells = line.split("\t")
        if not header_seen:
            if tuple(cells) != COLUMNS:
                raise ValueError("cases.tsv:%d: header is %r, not %r" % (number, cells, COLUMNS))
            header_seen = True
            continue
        if len(cells) != len(COLUMNS):
            raise ValueError("cases.tsv:%d: %d columns, not %d" % (number, len(cells), len(COLUMNS)))
        c = dict(zip(COLUMNS, cells))
        if c["op"] not in OPS or c["kind"] not in KINDS or c["separator"] not in (".", ","):
            raise ValueError("cases.tsv:%d: bad op, kind or separator" % number)
        yield Row(
            line=number,
            op=c["op"],
            kind=c["kind"],
            options=parse_options(c["options"]),
            separator=c["separator"],
            input=_text(c["input"]),
            expected=_text(c["expected"]),
            code=c["code"],
            column=int(c["column"]) if c["column"] else None,
            caution=c["caution"],
            message=unescape(c["message"]),
            skip=parse_skip(c["skip"]),
        )


@dataclass
class Option:
    """One option of the table's option list ("# option" lines): the core's table."""
    name: str                 # "area-unit"
    type: str                 # "choice", "count", "flag"
    choices: List[str]        # for a choice
    writes: List[str]         # the kinds whose writing takes it
    reads: List[str]          # the kinds whose reading takes it


def option_list(path: str = TABLE) -> List[Option]:
    """The options every face has, in the core's order, from the table's "# option" lines:
    # option NAME TYPE CHOICES|- writes=KIND,...|- reads=KIND,...|-"""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("# option "):
                continue
            words = line.split()
            if len(words) != 7 or not words[5].startswith("writes=") or not words[6].startswith("reads="):
                raise ValueError("a bad option line: %r" % line)

            def kinds(cell: str) -> List[str]:
                value = cell.partition("=")[2]
                return [] if value == "-" else value.split(",")
            out.append(Option(words[2], words[3], [] if words[4] == "-" else words[4].split(","),
                              kinds(words[5]), kinds(words[6])))
    return out


def python_name(name: str) -> str:
    """The Python spelling of a core option name: "area-unit" -> "area_unit"."""
    return name.replace("-", "_")


def js_name(name: str) -> str:
    """The JavaScript spelling of a core option name: "area-unit" -> "areaUnit"."""
    head, *rest = name.split("-")
    return head + "".join(p[:1].upper() + p[1:] for p in rest)


def tool_name(name: str) -> str:
    """The tool's spelling: "area-unit" -> "--area-unit"."""
    return "--" + name


def number_text(value: float) -> str:
    """The shortest digits that read back to `value`, laid out as the table writes them
    (ECMAScript's Number::toString: plain from 1e-6 to below 1e21, else "1.5e-7", "1e+21";
    -0 is "-0"; NaN and the infinities "nan", "inf", "-inf")."""
    if value != value:
        return "nan"
    if value in (float("inf"), float("-inf")):
        return "inf" if value > 0 else "-inf"
    if value == 0:
        return "-0" if str(value).startswith("-") else "0"
    sign = "-" if value < 0 else ""
    r = repr(abs(value))
    mant, _, exp = r.partition("e")
    whole, _, frac = mant.partition(".")
    if frac == "0":
        frac = ""
    digits = (whole + frac).lstrip("0")
    # the decimal exponent n: value = 0.d1d2... * 10^n
    lead_zeros = len(whole + frac) - len((whole + frac).lstrip("0"))
    n = len(whole) - lead_zeros + (int(exp) if exp else 0)
    digits = digits.rstrip("0") or "0"
    k = len(digits)
    if k <= n <= 21:
        return sign + digits + "0" * (n - k)
    if 0 < n <= 21:
        return sign + digits[:n] + "." + digits[n:]
    if -6 < n <= 0:
        return sign + "0." + "0" * (-n) + digits
    e = n - 1
    es = ("+" if e >= 0 else "-") + str(abs(e))
    return sign + digits[0] + ("." + digits[1:] if k > 1 else "") + "e" + es


if __name__ == "__main__":
    rows = load()
    print("%d rows" % len(rows))

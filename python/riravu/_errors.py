"""The errors and the warning, with the core's messages.

The compiled module builds every message (frontend/messages.h) and calls
read_error and warn_caution here to make the Python objects; a vectorised
call puts the index of the text in front (``texts[1]: ...``).
"""

from __future__ import annotations

import os
import sys
import warnings
from typing import Any, List, Optional

from riravu import _riravu
from riravu._options import KINDS, ReadCaution, ReadCode

_NOUNS = tuple(_riravu.nouns())
_HERE = os.path.dirname(os.path.abspath(__file__)) + os.sep


class _Own(type):
    """The errors' type: help() shows what they add, not every method of BaseException."""

    def __dir__(cls) -> List[str]:
        names = {"__doc__", "__module__", "args"}
        for klass in cls.__mro__:
            if klass.__module__ == "builtins":
                break
            names.update(vars(klass))
        return sorted(names)


class ReadError(ValueError, metaclass=_Own):
    """A text that could not be read; the message is the core's, as the tool prints it.

    ``text`` is the text, ``kind`` what it was read as ("length"), ``code`` a
    ReadCode and ``reason`` its English text; ``text[position:position +
    length]`` is the part that could not be read (empty where something is
    missing) and ``column`` is ``position + 1``, the column the tool reports;
    position and column are None where the reader cannot tell (a strict
    parser, a value out of range). ``index`` is the place of the text in the
    input of a vectorised call (None for one text):

    >>> try:
    ...     riravu.read_length("5 fx")
    ... except riravu.ReadError as e:
    ...     print(e, e.code.name, e.position, e.length)
    cannot read "5 fx" as a length: unknown unit "fx" at 3 UNKNOWN_UNIT 2 2
    """

    def __init__(self, message: str, text: str = "", kind: str = "length", code: int = 0,
                 position: Optional[int] = None, length: int = 0,
                 column: Optional[int] = None, index: Any = None) -> None:
        super().__init__(message)
        self.text = text
        self.kind = kind
        self.noun: str = _NOUNS[KINDS.index(kind)] if kind in KINDS else kind
        self.code: Any = ReadCode(code)
        self.reason: str = _riravu.code_reason(code)
        self.position = position
        self.length = length
        self.column = column
        self.index = index

    def __reduce__(self) -> Any:
        # Whole through pickle, so across processes (multiprocessing, Dask).
        return (type(self), (str(self), self.text, self.kind, int(self.code), self.position,
                             self.length, self.column, self.index))


class ParseError(ReadError):
    """A text the library's own parser (parse_length, ``strict=True``) refuses; it tells no reason.

    Its code is ReadCode.NOT_ACCEPTED.
    """


class ReadWarning(UserWarning, metaclass=_Own):
    """A text read with a caution (``5' 13"``): the value is returned, and this warns.

    The message is the core's. ``caution`` is the ReadCaution of the first
    such text of the call, ``text`` that text, ``index`` its place (None for
    one text) and ``count`` how many texts of the call had one. Silence it
    with ``warnings.simplefilter("ignore", riravu.ReadWarning)``.
    """

    def __init__(self, message: str, text: str = "", caution: int = 0, index: Any = None,
                 count: int = 1) -> None:
        super().__init__(message)
        self.text = text
        self.caution: Any = ReadCaution(caution)
        self.index = index
        self.count = count

    def __reduce__(self) -> Any:
        return (type(self), (str(self), self.text, int(self.caution), self.index, self.count))


def read_error(text: Any, kind: int, code: int, position: Optional[int], length: int,
               column: Optional[int], message: str, index: Any) -> ReadError:
    """The error of a text not read (the compiled module's hook)."""
    if index is not None:
        message = f"texts[{index!r}]: {message}"
    made = ParseError if code == ReadCode.NOT_ACCEPTED else ReadError
    return made(message, str(text), KINDS[kind], code, position, length, column, index)


def warn_caution(text: Any, caution: int, message: str, index: Any, count: int,
                 stacklevel: int) -> None:
    """Warns of a text read with a caution (the compiled module's hook)."""
    if index is not None:
        message = f"texts[{index!r}]: {message}"
        if count > 1:
            message += f" (and {count - 1} more texts with a caution)"
    # The warning names the caller's line: the first frame outside the
    # package (the compiled functions have none of their own).
    level = stacklevel - 1
    frame = sys._getframe(level)
    while frame is not None and frame.f_code.co_filename.startswith(_HERE):
        frame = frame.f_back  # type: ignore[assignment]
        level += 1
    warnings.warn(ReadWarning(message, str(text), caution, index, count), stacklevel=level + 1)

"""Array-likes in and out: lists, tuples, numpy arrays (masked ones too), pandas Series.

The compiled module calls format_values and read_texts for any argument that
is not one number or one str, with the settings it resolved from the
keywords; they turn the argument into a flat buffer, hand it back to the
compiled loops, and give the result the argument's shape (a Series its index).
A masked array's masked items count as missing.
"""

from __future__ import annotations

import math
import numbers
from typing import Any, List, Tuple

import numpy as np

from riravu import _riravu
from riravu._errors import ReadError, read_error, warn_caution

_RAISE, _COERCE, _REPORT = 0, 1, 2


def _is_series(value: Any) -> bool:
    return type(value).__module__.startswith("pandas") and hasattr(value, "index") and \
        hasattr(value, "to_numpy") and getattr(value, "ndim", 0) == 1


def _index_of(flat: int, shape: Tuple[int, ...], series: Any) -> Any:
    if series is not None:
        return series.index[flat]
    if len(shape) <= 1:
        return flat
    return tuple(int(i) for i in np.unravel_index(flat, shape))


def _number(value: Any) -> float:
    try:
        return float(value)
    except OverflowError:
        raise ValueError(f"value {value!r} is beyond the float range") from None


def _numbers(value: Any) -> np.ndarray:
    """An array-like of numbers as float64, None (and masked items) as NaN."""
    if isinstance(value, np.ma.MaskedArray):
        if value.dtype.kind not in "iufO":
            raise TypeError(f"value must hold numbers, not {value.dtype} values")
        mask = np.ma.getmaskarray(value)
        value = np.array(value.data, dtype=object if value.dtype.kind == "O" else np.float64)
        value[mask] = None if value.dtype.kind == "O" else np.nan
    if isinstance(value, np.ndarray):
        array = value
    else:
        if not hasattr(value, "__len__") and not hasattr(value, "__array__"):
            if not hasattr(value, "__iter__"):
                raise TypeError("value must be a number, None or an array-like of numbers, "
                                f"not {type(value).__name__}")
            value = list(value)
        array = np.asarray(value, dtype=object if isinstance(value, (list, tuple)) else None)
    kind = array.dtype.kind
    if kind in "iuf":
        return array.astype(np.float64, copy=False)
    if kind != "O":
        raise TypeError(f"value must hold numbers, not {array.dtype} values")
    flat = array.reshape(-1)
    out = np.empty(flat.shape[0], dtype=np.float64)
    for i, item in enumerate(flat.tolist()):
        if item is None or item is np.ma.masked:
            out[i] = math.nan
        elif isinstance(item, float):
            out[i] = item
        elif isinstance(item, (bool, np.bool_)) or not isinstance(item, numbers.Real):
            raise TypeError(f"value[{i}] must be a number or None, not {type(item).__name__}")
        else:
            try:
                out[i] = float(item)
            except OverflowError:
                raise ValueError(f"value[{i}] {item!r} is beyond the float range") from None
    return out.reshape(array.shape)


def format_values(value: Any, settings: Any) -> Any:
    """Writes a number that is no float or int (numpy's), or an array-like of numbers."""
    if value is np.ma.masked:
        return None
    if isinstance(value, numbers.Number) and not isinstance(value, (complex, np.complexfloating)):
        if isinstance(value, (bool, np.bool_)):
            raise TypeError("value must be a number, None or an array-like of numbers, not bool")
        return _riravu.format_one(settings, _number(value))
    if isinstance(value, (str, bytes, bytearray, numbers.Number)):
        raise TypeError("value must be a number, None or an array-like of numbers, "
                        f"not {type(value).__name__}")
    series = value if _is_series(value) else None
    if series is not None and series.dtype.kind in "iufb":
        array = _numbers(series.to_numpy(dtype=np.float64, na_value=np.nan))
    else:
        array = _numbers(value)
    flat = np.ascontiguousarray(array, dtype=np.float64).reshape(-1)
    result = _riravu.format_many(settings, flat, list(array.shape))
    if isinstance(result, tuple):
        at, message = result
        raise ValueError(f"value[{_index_of(at, array.shape, series)!r}]: {message}")
    if series is not None:
        return type(series)(result, index=series.index, name=series.name)
    return result


def read_texts(text: Any, settings: Any, errors: int) -> Any:
    """Reads an array-like of str (None, NaN and masked items missing)."""
    if text is np.ma.masked:
        missing = math.nan
        return (missing, []) if errors == _REPORT else missing
    if isinstance(text, (bytes, bytearray)):
        raise TypeError("text must be a str or an array-like of str, not bytes "
                        "(decode it first)")
    series = text if _is_series(text) else None
    shape: Tuple[int, ...]
    if series is not None:
        # pandas' own missing value (pd.NA of a "string" column) counts as None.
        items: Any = series.to_numpy(dtype=object, na_value=None)
        shape = items.shape
    elif isinstance(text, (list, tuple)):
        items = text
        shape = (len(text),)
    elif isinstance(text, np.ndarray):
        if isinstance(text, np.ma.MaskedArray):
            mask = np.ma.getmaskarray(text)
            text = np.array(text.data, dtype=object)  # a copy: the data stays the caller's
            text[mask] = None
        if text.dtype.kind not in "OU":
            raise TypeError(f"texts must hold str, not {text.dtype} values")
        shape = text.shape
        if not text.dtype.isnative:
            # The reader takes the str units in this machine's byte order.
            text = text.astype(text.dtype.newbyteorder("="))
        items = np.ascontiguousarray(text).reshape(-1)
    elif isinstance(text, numbers.Number) or not hasattr(text, "__iter__"):
        raise TypeError(f"text must be a str or an array-like of str, not {type(text).__name__}")
    else:
        items = list(text)
        shape = (len(items),)
    values, failures, cautions = _riravu.read_many(settings, items, "texts", errors != _COERCE)
    if cautions:
        at, caution, message, count = cautions[0]
        warn_caution(items[at], caution, message, _index_of(at, shape, series), count, 3)
    reports: List[Tuple[Any, ReadError]] = []
    if failures and errors != _COERCE:
        for at, code, position, length, column, message in failures:
            index = _index_of(at, shape, series)
            error = read_error(items[at], settings.kind, code, position, length, column,
                               message, index)
            if errors == _RAISE:
                try:
                    raise error
                finally:
                    del error  # no cycle through this frame's locals
            reports.append((index, error))
    values = values.reshape(shape)
    result: Any = values
    if series is not None:
        result = type(series)(values, index=series.index, name=series.name)
    return (result, reports) if errors == _REPORT else result

// unitsinfo: not written yet.

// lengthinfo: not written yet.

// scaleformatter: not written yet.

// lengthformatter: not written yet.

// angleformatter: not written yet.

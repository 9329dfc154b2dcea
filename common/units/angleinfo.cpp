// angleinfo: not written yet.

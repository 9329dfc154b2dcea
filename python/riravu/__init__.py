from riravu import _riravu

"""Footsteps from one place to the next outdoors: three quick steps on packed snow."""

import _parts

CATEGORY = "effect"


def render(k):
    dur = 1.1
    return _parts.steps(k, dur, [0.02, 0.32, 0.62], seed=3, weight=1.0, grit=1.0)

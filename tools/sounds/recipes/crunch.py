"""Heavy paws crunching through snow: two slow, weighty steps."""

import _parts

CATEGORY = "effect"


def render(k):
    dur = 1.3
    paws = _parts.steps(k, dur, [0.02, 0.62], seed=1, weight=1.6, grit=2.2)
    return k.fx(paws, "lowpass", 3500)

"""Someone walking through snow outside: four unhurried crunching steps."""

import _parts

CATEGORY = "effect"


def render(k):
    dur = 2.6
    feet = _parts.steps(k, dur, [0.02, 0.6, 1.2, 1.78], seed=2, weight=0.7, grit=1.6)
    return k.fx(feet, "lowpass", 5000, "pad", 0, 0.3, "reverb", 25, 60, 60)

"""An owl in the dark: hoo ... hu-hoooo, a little distant."""

import _parts

CATEGORY = "effect"


def render(k):
    calls = [(0.0, 0.55, 1.0, 1.0), (0.95, 0.18, 1.04, 0.55), (1.2, 0.18, 1.02, 0.6), (1.45, 0.8, 0.97, 0.9)]
    owl = _parts.hoot(k, 2.4, calls, f0=340)
    return k.fx(owl, "lowpass", 1400, "pad", 0, 0.8, "reverb", 55, 60, 90)

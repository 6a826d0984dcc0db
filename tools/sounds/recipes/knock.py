"""Knuckles knocking on a wooden door: knock-knock-knock, then two harder."""

import _parts

CATEGORY = "effect"


def render(k):
    dur = 1.8
    knocks = [(0.0, 0.8), (0.2, 0.75), (0.4, 0.8), (0.95, 1.0), (1.15, 1.0)]
    door = k.resonate(k.impulses(dur, knocks, width=0.003), _parts.WOOD_DOOR)
    rap = k.resonate(k.impulses(dur, knocks, width=0.001), [(2300, 0.004, 1.0), (3600, 0.003, 0.5)])
    return k.fx(k.mix(k.gain_to(door, -18), k.gain_to(rap, -30)), "pad", 0, 0.2, "reverb", 20, 50, 40)

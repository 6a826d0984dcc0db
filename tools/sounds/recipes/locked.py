"""A locked door: the handle is tried and the bolt rattles, but nothing gives."""

import _parts

CATEGORY = "effect"


def render(k):
    dur = 0.75
    tries = [(0.0, 1.0), (0.13, 0.8), (0.26, 0.9), (0.4, 0.6)]
    bolt = k.resonate(k.impulses(dur, tries, width=0.001),
                      [(1200, 0.04, 1.0), (2300, 0.03, 0.6), (3800, 0.02, 0.4)])
    door = k.resonate(k.impulses(dur, tries, width=0.005), _parts.WOOD_DOOR)
    return k.mix(k.gain_to(bolt, -22), k.gain_to(door, -23))

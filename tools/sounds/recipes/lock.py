"""A door opening and closing: the latch clacks, the door thumps into its frame."""

import _parts

CATEGORY = "effect"


def render(k):
    dur = 0.6
    latch = k.resonate(k.impulses(dur, [(0.0, 1.0), (0.03, 0.4), (0.32, 0.7)], width=0.001), _parts.LATCH)
    frame = k.resonate(k.impulses(dur, [(0.3, 1.0)], width=0.006), _parts.WOOD_DOOR)
    return k.mix(k.gain_to(latch, -22), k.gain_to(frame, -21))

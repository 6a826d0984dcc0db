"""An old telephone ringing: the clapper between two bells, then the pause of
the ring cadence (the game starts the clip again while the phone rings)."""

import _parts

CATEGORY = "alarm"
RATE = 32000
RING = 1.4
PAUSE = 1.2
CLAPPER = 20.0


def render(k):
    dur = RING + PAUSE
    hits = [(i / CLAPPER, 1.0 if i % 2 == 0 else 0.85) for i in range(int(RING * CLAPPER))]
    bell_a = k.resonate(k.impulses(dur, hits[0::2]), _parts.bell(1020, 0.25))
    bell_b = k.resonate(k.impulses(dur, hits[1::2]), _parts.bell(1210, 0.22))
    body = k.resonate(k.impulses(dur, hits, width=0.002), [(480, 0.02, 0.5), (950, 0.015, 0.3)])
    return k.mix(k.gain_to(bell_a, -20), k.gain_to(bell_b, -20), k.gain_to(body, -32))

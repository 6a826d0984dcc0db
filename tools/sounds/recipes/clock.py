"""A wall clock: tick-tock as the last minute runs out, then it strikes."""

import _parts

CATEGORY = "effect"
RATE = 32000


def render(k):
    dur = 4.2
    ticks = [(i * 0.5, 1.0) for i in range(0, 4, 2)] + [(2.0 + i * 0.5, 0.8) for i in range(0, 1)]
    tocks = [(0.5 + i * 0.5, 0.9) for i in range(0, 4, 2)]
    tick = k.resonate(k.impulses(dur, ticks, width=0.001),
                      [(3100, 0.012, 1.0), (4700, 0.008, 0.6), (1200, 0.02, 0.3)])
    tock = k.resonate(k.impulses(dur, tocks, width=0.001),
                      [(1900, 0.015, 1.0), (2700, 0.01, 0.6), (800, 0.025, 0.3)])
    chime = k.resonate(k.impulses(dur, [(2.1, 1.0)], width=0.004), _parts.bell(440, 1.4))
    return k.mix(k.gain_to(tick, -30), k.gain_to(tock, -30), k.gain_to(chime, -20))

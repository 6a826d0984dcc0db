"""Ticking: light, even typewriter-escapement ticks that keep time while
something waits."""

CATEGORY = "soft"


def render(k):
    dur = 4.0
    rnd = k.rng()
    ticks = [(0.01 + i * 0.125 + rnd.uniform(-0.006, 0.006), 1.0 if i % 2 == 0 else 0.7) for i in range(32)]
    tick = k.resonate(k.impulses(dur, ticks, width=0.0008),
                      [(3300, 0.006, 1.0), (5100, 0.004, 0.6), (1700, 0.01, 0.3)])
    return tick

"""A creak of old floorboards: wood catching and slipping, rising then easing."""

import math

CATEGORY = "effect"


def render(k):
    dur = 1.3
    rnd = k.rng()
    slips, t = [], 0.05
    while t < 1.15:
        rate = 35 + 70 * math.sin(math.pi * t / 1.2) ** 1.5
        slips.append((t, rnd.uniform(0.6, 1.0) * math.sin(math.pi * t / 1.2) ** 0.5))
        t += 1.0 / rate * rnd.uniform(0.9, 1.1)
    creak = k.resonate(k.impulses(dur, slips, width=0.0008),
                       [(460, 0.02, 1.0), (930, 0.015, 0.8), (1420, 0.012, 0.5), (2300, 0.008, 0.3)])
    return k.fx(creak, "highpass", 250, "pad", 0, 0.2, "reverb", 30, 60, 50)

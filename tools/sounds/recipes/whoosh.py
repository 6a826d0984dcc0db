"""A quick swipe through the air."""

import math

CATEGORY = "effect"


def render(k):
    dur = 0.45
    air = k.sweep(k.noise(dur, "pinknoise", seed=1), lambda t: 500 + 2600 * math.sin(math.pi * t / dur) ** 2,
                  q=0.9)
    return k.modulate(air, lambda t: math.sin(math.pi * t / dur) ** 2)

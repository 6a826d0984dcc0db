"""Running through the forest at night: fast steps on leaves and twigs,
heavy breathing."""

import math

import _parts

CATEGORY = "effect"


def render(k):
    dur = 2.4
    feet = _parts.steps(k, dur, [0.02 + i * 0.3 for i in range(8)], seed=4, weight=1.3, grit=1.4,
                        crunch=_parts.LEAVES)
    breath = k.noise(dur, "pinknoise", seed=5, fx=["bandpass", 1300, 1500])
    breath = k.modulate(breath, lambda t: max(0.0, math.sin(2 * math.pi * 1.25 * t)) ** 2)
    return k.mix(k.gain_to(feet, -20), k.gain_to(breath, -30))

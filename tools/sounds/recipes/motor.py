"""Lawn mower engine, looping: a two-stroke's firing pulses, exhaust and blade.

The engine speed wobbles with periods that divide LENGTH, and its mean firing
rate times LENGTH is whole, so the loop joins without a phase jump.
"""

import math

CATEGORY = "effect"
LOOP = True
XFADE = 1.0
LENGTH = 4.0
FIRING = 46.0


def rpm(t):
    return FIRING * (1 + 0.03 * math.sin(2 * math.pi * t / 2.0) + 0.015 * math.sin(2 * math.pi * t))


def render(k):
    dur = LENGTH + XFADE
    pulses = k.fx(k.osc(dur, rpm, "saw", 0.35), "overdrive", 12, "vol", 0.25, "lowpass", 1800, "highpass", 30)
    exhaust = k.noise(dur, "pinknoise", seed=1, fx=["lowpass", 2500])
    def chug(t):
        return 0.2 + 0.8 * max(0.0, math.sin(2 * math.pi * FIRING * t)) ** 3

    exhaust = k.modulate(exhaust, chug)
    blade = k.osc(dur, lambda t: 4 * rpm(t), "triangle", 0.2)
    return k.mix(k.gain_to(pulses, -21), k.gain_to(exhaust, -26), k.gain_to(blade, -36))

"""Stinger: a sudden dissonant string stab over a low boom, ringing out."""

import math

CATEGORY = "alarm"


def render(k):
    dur = 2.4
    cluster = [110.0, 116.5, 155.6, 164.8, 233.1]
    env = lambda t: min(1.0, t / 0.01) * math.exp(-t / 0.55)
    strings = k.mix(*[k.osc(dur, lambda t, f=f: f * (1 + 0.006 * math.sin(2 * math.pi * 5.5 * t)), "saw",
                    env) for f in cluster])
    strings = k.fx(strings, "lowpass", 3200)
    boom = k.osc(dur, lambda t: 38 + 40 * math.exp(-t / 0.12), "sine", lambda t: math.exp(-t / 0.6))
    screech = k.osc(dur, lambda t: 1870 * (1 + 0.01 * math.sin(2 * math.pi * 7 * t)), "saw",
                    lambda t: 0.3 * min(1.0, t / 0.05) * math.exp(-t / 0.8))
    screech = k.fx(screech, "lowpass", 5000)
    hit = k.mix(k.gain_to(strings, -17), k.gain_to(boom, -18), k.gain_to(screech, -30))
    return k.fx(hit, "reverb", 60, 50, 90)

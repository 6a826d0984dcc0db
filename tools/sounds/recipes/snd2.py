"""A dramatic hit: a low boom with a cold metallic shimmer ringing after it."""

import math

CATEGORY = "effect"


def render(k):
    dur = 2.6
    boom = k.osc(dur, lambda t: 34 + 60 * math.exp(-t / 0.08), "sine",
                 lambda t: min(1.0, t / 0.005) * math.exp(-t / 0.7))
    metal = [(1103, 1.4, 1.0), (1731, 1.1, 0.8), (2650, 0.8, 0.6), (3907, 0.6, 0.4), (5212, 0.4, 0.25)]
    shimmer = k.resonate(k.impulses(dur, [(0.0, 1.0)], width=0.004), metal)
    shimmer = k.fx(shimmer, "tremolo", 5, 30)
    hit = k.mix(k.gain_to(boom, -18), k.gain_to(shimmer, -27))
    return k.fx(hit, "reverb", 60, 50, 90)

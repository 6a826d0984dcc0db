"""Toilet flush: the handle's clunk, a rushing swirl draining away, gurgles."""

import math

CATEGORY = "effect"


def render(k):
    dur = 3.2
    handle = k.resonate(k.impulses(dur, [(0.0, 1.0), (0.06, 0.5)], width=0.002),
                        [(700, 0.03, 1.0), (1600, 0.02, 0.6)])
    rush = k.sweep(k.noise(dur, "pinknoise", seed=1), lambda t: 1800 * math.exp(-t / 1.6) + 300, q=1.2)
    rush = k.envelope(rush, [(0, 0), (0.15, 0), (0.35, 1), (1.5, 0.8), (2.6, 0.3), (3.2, 0)])
    swirl = k.modulate(rush, lambda t: 0.7 + 0.3 * math.sin(2 * math.pi * (3 + t) * t))
    rnd = k.rng()
    gurgle = k.chirps(dur,
                      [(rnd.uniform(0.8, 3.0), rnd.uniform(180, 450), 1800, 0.025, rnd.uniform(0.3, 1.0)) for _ in range(45)])
    return k.mix(k.gain_to(handle, -28), k.gain_to(swirl, -19), k.gain_to(gurgle, -27))

"""Crows cawing somewhere in the trees: rough, nasal, falling calls."""

import math

CATEGORY = "effect"


def caw(k, length, f0, seed):
    rnd = k.rng(seed)
    wob = rnd.uniform(45, 70)

    def f(t):
        return f0 * (1.08 - 0.18 * t / length) * (1 + 0.02 * math.sin(2 * math.pi * wob * t))

    def a(t):
        return min(1.0, t / 0.025, (length - t) / 0.08) * (0.75 + 0.25 * math.sin(2 * math.pi * wob * t))

    raw = k.osc(length, f, "saw", a)
    return k.fx(raw, "overdrive", 6, "vol", 0.3, "sinc", "350-4500", "equalizer", 1500, "1q", 8, "equalizer",
                2700, "2q", 4)


def render(k):
    calls = [(0.0, 0.36, 540, 1.0), (0.5, 0.34, 520, 0.9), (1.0, 0.42, 500, 1.0), (2.0, 0.3, 610, 0.5),
             (2.4, 0.3, 600, 0.45)]
    events = [(caw(k, length, f0, i), at, g) for i, (at, length, f0, g) in enumerate(calls)]
    crows = k.place(events, dur=3.4)
    return k.fx(crows, "reverb", 40, 50, 80)

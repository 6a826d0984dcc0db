"""Shaken toys: a bead rattle in bursts and a squeaky rubber duck."""

import math

import _parts

CATEGORY = "effect"


def render(k):
    dur = 1.6
    rnd = k.rng()
    beads = []
    for shake in range(6):
        at = shake * 0.25
        beads += [(at + rnd.uniform(0, 0.1), rnd.uniform(0.2, 1.0)) for _ in range(40)]
    rattle = _parts.grains(k, dur, beads, (1500, 9000, 4500), width=0.0012)

    def squeak(t0, length, f0):
        def f(t):
            x = (t - t0) / length
            return f0 * (1 + 0.4 * math.sin(math.pi * min(1, max(0, x))))

        def a(t):
            x = (t - t0) / length
            return math.sin(math.pi * x) ** 0.6 * (0.7 + 0.3 * math.sin(2 * math.pi * 38 * t)) if 0 <= x <= 1 else 0.0

        return k.osc(dur, f, "saw", a)

    squeaks = k.fx(k.mix(squeak(0.35, 0.22, 1150), squeak(0.95, 0.3, 1050)), "lowpass", 3500, "highpass", 600)
    return k.mix(k.gain_to(rattle, -22), k.gain_to(squeaks, -23))

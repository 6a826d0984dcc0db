"""Electric sparks from broken wiring: crackling arcs over a mains buzz."""

import math

import _parts

CATEGORY = "effect"


def render(k):
    dur = 1.4
    rnd = k.rng()
    sparks = []
    for burst in (0.0, 0.3, 0.55, 1.0):
        sparks += [(burst + rnd.expovariate(25), rnd.uniform(0.3, 1.0)) for _ in range(35)]
    snaps = _parts.grains(k, dur, [(t, g) for t, g in sparks if t < dur], (1200, 10000, 4000), width=0.0008)
    arc = k.noise(dur, "whitenoise", seed=1, fx=["highpass", 1500])
    arc = k.envelope(arc,
                     [(0, 0), (0.01, 1), (0.2, 0.1), (0.3, 0.9), (0.45, 0.1), (0.55, 1), (0.8, 0.05), (1.0, 0.8), (1.3, 0.0), (dur, 0)])
    buzz = k.osc(dur, 100, "square",
                 lambda t: 0.5 * (0.5 + 0.5 * math.sin(2 * math.pi * 3 * t)) * min(1.0, (dur - t) / 0.3))
    buzz = k.fx(buzz, "lowpass", 2500)
    return k.mix(k.gain_to(snaps, -20), k.gain_to(arc, -25), k.gain_to(buzz, -27))

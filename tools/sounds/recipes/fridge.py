"""An old fridge: the compressor's mains hum and a loose panel rattling."""

import math

CATEGORY = "effect"


def render(k):
    dur = 3.0
    hum = k.mix(k.osc(dur, 50, "sine", 0.5), k.osc(dur, 100, "sine", 0.35), k.osc(dur, 150.4, "sine", 0.15))
    buzz = k.fx(k.osc(dur, 100, "saw", 0.3), "lowpass", 500)
    rnd = k.rng()
    hits, t = [], 0.05
    while t < dur - 0.05:
        hits.append((t, rnd.uniform(0.3, 1.0) * (0.6 + 0.4 * math.sin(2 * math.pi * 0.7 * t))))
        t += rnd.uniform(0.03, 0.05)
    rattle = k.resonate(k.impulses(dur, hits, width=0.001),
                        [(880, 0.01, 1.0), (1730, 0.008, 0.7), (2950, 0.005, 0.4)])
    body = k.mix(k.gain_to(hum, -22), k.gain_to(buzz, -30), k.gain_to(rattle, -27))
    return k.modulate(body, lambda x: min(1.0, x / 0.15, (dur - x) / 0.15))

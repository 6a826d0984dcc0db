"""A bear munching honey: wet, sticky chewing with smacks of the jaw."""

import math

CATEGORY = "effect"
CHEW = 0.4  # the chewing animation's rhythm


def render(k):
    dur = 2.0
    rnd = k.rng()
    chews = [i * CHEW + rnd.uniform(0, 0.03) for i in range(5)]
    squelch = k.noise(dur, "pinknoise", seed=1, fx=["bandpass", 1100, 1400])
    squelch = k.modulate(squelch, lambda t: max(0.0, math.sin(2 * math.pi * (t % CHEW) / CHEW * 0.5)) ** 4)
    smacks = k.resonate(k.impulses(dur, [(t + 0.12, rnd.uniform(0.6, 1.0)) for t in chews], width=0.003),
                        [(1400, 0.008, 1.0), (2600, 0.005, 0.6)])
    jaw = k.resonate(k.impulses(dur, [(t, 1.0) for t in chews], width=0.006),
                     [(120, 0.04, 1.0), (260, 0.03, 0.5)])
    sticky = k.chirps(dur,
                      [(t + rnd.uniform(0.05, 0.3), rnd.uniform(400, 900), -800, 0.015, rnd.uniform(0.3, 1.0)) for t in chews for _ in range(3)])
    return k.mix(k.gain_to(squelch, -24), k.gain_to(smacks, -25), k.gain_to(jaw, -23), k.gain_to(sticky, -28))

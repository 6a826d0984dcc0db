"""Fireworks for a night survived: rockets whistle up, burst and crackle."""

import math

import _parts

CATEGORY = "effect"


def rocket(k, seed, length):
    rise = k.osc(length, lambda t: 900 + 1900 * (t / length) ** 1.2, "sine",
                 lambda t: min(1.0, t / 0.1) * 0.5)
    hiss = k.envelope(k.noise(length, "whitenoise", seed=seed, fx=["highpass", 3000]),
                      [(0, 0), (0.1, 1), (length, 0.6)])
    return k.mix(rise, (k.gain_to(hiss, -26), 1.0))


def burst(k, seed):
    dur = 2.0
    bang = k.noise(0.6, "brownnoise", seed=seed, fx=["lowpass", 900, "fade", "p", 0.003, 0.6, 0.55])
    boom = k.osc(0.6, lambda t: 40 + 50 * math.exp(-t / 0.05), "sine", lambda t: math.exp(-t / 0.15))
    rnd = k.rng(seed)
    sparks = [(0.1 + rnd.expovariate(1.6), rnd.uniform(0.2, 1.0)) for _ in range(120)]
    crackle = _parts.grains(k, dur, [(t, g) for t, g in sparks if t < dur - 0.05], (1500, 9000, 4000),
                            width=0.0015)
    return k.place([(k.gain_to(bang, -14), 0, 1), (k.gain_to(boom, -16), 0, 1), (k.gain_to(crackle, -26), 0, 1)],
                   
                   dur=dur)


def render(k):
    dur = 5.0
    events = [(rocket(k, 1, 0.7), 0.0, 0.5), (burst(k, 2), 0.7, 1.0),
              (rocket(k, 3, 0.6), 1.3, 0.4), (burst(k, 4), 1.9, 0.8), (burst(k, 5), 2.8, 0.9)]
    return k.fx(k.place(events, dur=dur), "reverb", 60, 50, 100)

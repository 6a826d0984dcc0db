"""A toy steam train's whistle: two toots, the second long."""

import math

CATEGORY = "effect"
RATE = 32000


def toot(k, length, seed):
    env = lambda t: min(1.0, t / 0.04, (length - t) / 0.08)
    slide = lambda t: 1 - 0.06 * math.exp(-t / 0.05)
    chord = k.mix(*[k.osc(length, lambda t, f=f: f * slide(t) * (1 + 0.004 * math.sin(2 * math.pi * 6 * t)),
                  "sine", env)
                    for f in (880.0, 1108.7, 1318.5)])
    steam = k.modulate(k.noise(length, "whitenoise", seed=seed, fx=["bandpass", 1100, 900]), env)
    return k.mix(k.gain_to(chord, -18), k.gain_to(steam, -28))


def render(k):
    return k.place([(toot(k, 0.3, 1), 0.0, 1.0), (toot(k, 0.8, 2), 0.42, 1.0)], dur=1.3)

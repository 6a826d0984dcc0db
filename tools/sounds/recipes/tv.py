"""A television switched off: the click, the static cut short, the tube's
whine collapsing."""

import math

CATEGORY = "effect"


def render(k):
    dur = 0.6
    click = k.resonate(k.impulses(dur, [(0.0, 1.0)]),
                       [(2200, 0.008, 1.0), (3900, 0.005, 0.6), (700, 0.015, 0.4)])
    static = k.noise(0.06, "whitenoise", seed=1, fx=["highpass", 300])
    whine = k.osc(0.35, lambda t: 150 + 4800 * math.exp(-t / 0.06), "sine", lambda t: math.exp(-t / 0.12))
    thunk = k.osc(0.3, lambda t: 60 + 30 * math.exp(-t / 0.02), "sine", lambda t: math.exp(-t / 0.06))
    layers = [(k.gain_to(click, -24), 0, 1), (k.gain_to(static, -20), 0, 1),
              (k.gain_to(whine, -24), 0.01, 1), (k.gain_to(thunk, -22), 0.0, 1)]
    return k.place(layers, dur=dur)

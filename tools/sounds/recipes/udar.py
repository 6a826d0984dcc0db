"""A heavy hit: something big slammed hard — a thump with a crack."""

import math

CATEGORY = "alarm"


def render(k):
    dur = 0.9
    thump = k.osc(dur, lambda t: 40 + 70 * math.exp(-t / 0.03), "sine",
                  lambda t: min(1.0, t / 0.002) * math.exp(-t / 0.18))
    crack = k.noise(0.12, "whitenoise", seed=1, fx=["lowpass", 3500, "fade", "p", 0.001, 0.12, 0.11])
    body = k.resonate(k.impulses(dur, [(0.0, 1.0)], width=0.006),
                      [(150, 0.06, 1.0), (320, 0.04, 0.6), (610, 0.02, 0.3)])
    hit = k.place([(k.gain_to(thump, -14), 0, 1), (k.gain_to(crack, -16), 0, 1), (k.gain_to(body, -18), 0, 1)],
                  dur=dur)
    return k.fx(k.gain_to(hit, -20), "overdrive", 4, "vol", 0.5)

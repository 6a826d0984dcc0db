"""Forest bed: wind rising and falling in the trees, leaves rustling, and
once in a while a far-off owl."""

import math

import _parts

CATEGORY = "bed"
LOOP = True
QUALITY = 0  # a noise bed loses nothing audible at this setting
XFADE = 2.0
LENGTH = 16.0


def render(k):
    dur = LENGTH + XFADE
    rnd = k.rng()
    gusts = [(t, rnd.uniform(0.3, 1.0)) for t in range(0, int(dur) + 4, 3)]
    wind = k.sweep(k.noise(dur, "pinknoise", seed=1),
                   lambda t: 520 + 260 * math.sin(t * 0.45) + 120 * math.sin(t * 1.3), q=0.6)
    wind = k.envelope(wind, gusts)
    body = k.envelope(k.noise(dur, "brownnoise", seed=2, fx=["lowpass", 250, "highpass", 35]), gusts)
    flutter = [(i * 0.1, rnd.uniform(0.1, 1.0) * gusts[i // 30][1]) for i in range(int(dur * 10) + 1)]
    leaves = k.envelope(k.noise(dur, "whitenoise", seed=3, fx=["highpass", 2500, "lowpass", 7000]), flutter)
    owl = _parts.hoot(k, 2.0, [(0.0, 0.5, 1.0, 1.0), (0.75, 0.22, 0.97, 0.6), (1.05, 0.7, 0.95, 0.9)], f0=300)
    owl = k.fx(k.gain_to(owl, -26), "lowpass", 900, "pad", 0, 2, "reverb", 60, 70, 100)
    return k.place([(k.gain_to(wind, -32), 0, 1), (k.gain_to(body, -33), 0, 1),
                   (k.gain_to(leaves, -40), 0, 1), (owl, 7.0, 0.25)])

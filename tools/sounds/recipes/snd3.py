"""A shock: a heavy slam, a crash of noise and a scream of strings falling."""

import math

CATEGORY = "alarm"


def render(k):
    dur = 3.0
    slam = k.osc(dur, lambda t: 30 + 70 * math.exp(-t / 0.06), "sine",
                 lambda t: min(1.0, t / 0.003) * math.exp(-t / 0.5))
    crash = k.noise(dur, "whitenoise", seed=1, fx=["lowpass", 6000, "fade", "p", 0.002, dur, 2.8])
    env = lambda t: min(1.0, t / 0.02) * math.exp(-t / 0.9)
    scream = k.mix(*[k.osc(dur, lambda t,
                   f=f: f * 2 ** (-1.5 * t / dur) * (1 + 0.015 * math.sin(2 * math.pi * 6.5 * t)), "saw", env)
                     for f in (1244.5, 1318.5, 1864.7)])
    scream = k.fx(scream, "lowpass", 5000)
    hit = k.mix(k.gain_to(slam, -16), k.gain_to(crash, -24), k.gain_to(scream, -22))
    return k.fx(hit, "reverb", 55, 50, 90)

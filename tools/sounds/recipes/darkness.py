"""Opening stinger: a dark cluster swelling out of nothing and sinking back.

The intro plays it at half speed, so everything sits an octave high here.
"""

import math

CATEGORY = "alarm"


def render(k):
    dur = 5.0
    swell = lambda t: math.sin(math.pi * min(1.0, t / dur)) ** 1.5
    cluster = k.mix(*[k.osc(dur, lambda t, f=f: f * (1 + 0.004 * math.sin(2 * math.pi * 0.3 * t + f)), "saw",
                    swell)
                      for f in (110.0, 116.5, 164.8, 174.6)])
    cluster = k.sweep(cluster, lambda t: 300 + 1500 * swell(t), q=0.7, mode="low")
    sub = k.osc(dur, 82.4, "sine", swell)
    air = k.envelope(k.noise(dur, "pinknoise", seed=1, fx=["highpass", 2000]),
                     [(0, 0), (3.2, 1), (3.4, 0.2), (dur, 0)])
    dark = k.mix(k.gain_to(cluster, -18), k.gain_to(sub, -20), k.gain_to(air, -37))
    return k.fx(dark, "pad", 0, 1, "reverb", 70, 50, 100)

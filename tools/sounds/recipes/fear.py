"""Stinger of first sight: shrill strings sliding upwards and swelling."""

import math

CATEGORY = "alarm"


def render(k):
    dur = 2.2
    voices = []
    for i, (f0, detune) in enumerate([(330, 1.0), (349, 1.003), (494, 0.997), (698, 1.002)]):
        def f(t, f0=f0 * detune, i=i):
            slide = 2 ** (1.3 * min(1.0, t / 1.6))  # up an octave and more in 1.6 s
            return f0 * slide * (1 + 0.012 * math.sin(2 * math.pi * (6 + i) * t))

        a = lambda t: min(1.0, t / 0.4) * min(1.0, (dur - t) / 0.5)
        voices.append(k.osc(dur, f, "saw", a))
    strings = k.fx(k.mix(*voices), "lowpass", 5500, "highpass", 200, "tremolo", 11, 25)
    return k.fx(strings, "pad", 0, 0.6, "reverb", 55, 40, 80)

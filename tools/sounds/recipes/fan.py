"""Electric fan, looping: motor hum and the beat of three blades.

Every periodic part repeats a whole number of times in LENGTH, so the loop's
crossfade meets the same waveform it left.
"""

import math

CATEGORY = "bed"
LOOP = True
QUALITY = 0  # a noise bed loses nothing audible at this setting
XFADE = 1.0
LENGTH = 4.0
BLADES = 3 * 6.25  # three blades at 6.25 turns per second


def render(k):
    dur = LENGTH + XFADE
    air = k.noise(dur, "pinknoise", seed=1, fx=["bandpass", 900, 1200])
    air = k.modulate(air, lambda t: 0.55 + 0.45 * math.sin(2 * math.pi * BLADES * t) ** 2)
    hum = k.osc(dur, 100, "saw", 0.5)
    hum = k.fx(hum, "lowpass", 350)
    whine = k.osc(dur, 400, "sine", lambda t: 0.3 + 0.1 * math.sin(2 * math.pi * 0.5 * t))
    rattle = k.modulate(k.noise(dur, "whitenoise", seed=2, fx=["bandpass", 2400, 600]),
                        lambda t: max(0.0, math.sin(2 * math.pi * 6.25 * t)) ** 8)
    return k.mix(k.gain_to(air, -24), k.gain_to(hum, -30), k.gain_to(whine, -42), k.gain_to(rattle, -38))

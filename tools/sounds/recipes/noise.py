"""Television static, looping: hiss with a mains buzz and picture flutter."""

import math

CATEGORY = "effect"
LOOP = True
XFADE = 1.0
LENGTH = 3.0
# Bright hiss: below quality 2 the codec's error at the tapered ends is as
# large as the taper, and the decoded loop no longer meets at zero.
QUALITY = 2


def render(k):
    dur = LENGTH + XFADE
    hiss = k.noise(dur, "whitenoise", seed=1, fx=["highpass", 150, "lowpass", 8000])
    crackle = k.noise(dur, "pinknoise", seed=2, fx=["highpass", 1200])
    rnd = k.rng()
    steps = [(i / 25, rnd.uniform(0.2, 1.0)) for i in range(int(dur * 25) + 1)]
    crackle = k.envelope(crackle, steps)
    buzz = k.fx(k.osc(dur, 50, "square", 0.4), "lowpass", 600)
    flutter = lambda t: 0.85 + 0.15 * math.sin(2 * math.pi * 12.5 * t)
    return k.mix(k.gain_to(k.modulate(hiss, flutter), -22), k.gain_to(crackle, -28), k.gain_to(buzz, -34))

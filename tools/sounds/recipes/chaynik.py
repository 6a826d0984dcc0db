"""Kettle on the boil: a breathy whistle rising in pitch over bubbling water."""

import math

CATEGORY = "effect"
RATE = 32000


def render(k):
    dur = 3.5

    def pitch(t):
        return 1850 + 260 * (t / dur) + 30 * math.sin(2 * math.pi * 5.5 * t)

    def swell(t):
        return min(1.0, t / 0.6) * (0.8 + 0.2 * math.sin(2 * math.pi * 1.3 * t))

    whistle = k.osc(dur, pitch, "sine", swell)
    overtone = k.osc(dur, lambda t: 2 * pitch(t), "sine", lambda t: 0.12 * swell(t))
    breath = k.modulate(k.sweep(k.noise(dur, "whitenoise", seed=1), pitch, q=0.15), swell)
    rnd = k.rng()
    bubbles = k.chirps(dur,
                       [(rnd.uniform(0, dur), rnd.uniform(300, 700), 2500, 0.012, rnd.uniform(0.2, 1.0)) for _ in range(60)])
    return k.mix(k.gain_to(whistle, -21), k.gain_to(overtone, -40),
                 k.gain_to(k.fx(breath, "lowpass", 5000), -33), k.gain_to(bubbles, -34))

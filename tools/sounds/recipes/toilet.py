"""A toilet cistern that keeps running: a thin trickle and little bubbles."""

import math

CATEGORY = "effect"


def render(k):
    dur = 3.0
    rnd = k.rng()
    trickle = k.noise(dur, "whitenoise", seed=1, fx=["bandpass", 2600, 2200])
    flicker = [(i * 0.03, rnd.uniform(0.4, 1.0)) for i in range(int(dur / 0.03) + 2)]
    trickle = k.envelope(trickle, flicker)
    bubbles = k.chirps(dur,
                       [(rnd.uniform(0, dur - 0.1), rnd.uniform(600, 1400), 6000, 0.01, rnd.uniform(0.2, 1.0)) for _ in range(90)])
    hiss = k.noise(dur, "pinknoise", seed=2, fx=["highpass", 400, "lowpass", 3000])
    body = k.mix(k.gain_to(trickle, -24), k.gain_to(bubbles, -25), k.gain_to(hiss, -30))
    return k.modulate(body, lambda t: min(1.0, t / 0.2, (dur - t) / 0.3) * (0.9 + 0.1 * math.sin(7 * t)))

"""Security alarm: an electric siren howling up and down, slightly distorted."""

import math

CATEGORY = "alarm"
CYCLE = 1.0  # one rise and fall


def howl(t):
    x = (t / CYCLE) % 1.0
    return 520 + 780 * math.sin(math.pi * x) ** 2


def render(k):
    dur = 3 * CYCLE
    saw = k.osc(dur, howl, "saw", 0.3)
    square = k.osc(dur, lambda t: howl(t) * 1.005, "square", 0.15)
    body = k.mix(saw, square)
    body = k.fx(body, "overdrive", 8, "vol", 0.3, "lowpass", 4500, "highpass", 250)
    return k.fx(body, "fade", "q", 0.03, dur, 0.08)

"""A deep drum beat like a heartbeat: lub-dub."""

import math

CATEGORY = "effect"


def beat(k, f0, decay):
    return k.osc(0.5, lambda t: f0 + 50 * math.exp(-t / 0.02), "sine",
                 lambda t: min(1.0, t / 0.004) * math.exp(-t / decay))


def render(k):
    skin = k.noise(0.05, "pinknoise", seed=1, fx=["lowpass", 1800, "fade", "p", 0.001, 0.05, 0.045])
    events = [(beat(k, 52, 0.12), 0.0, 1.0), (k.gain_to(skin, -30), 0.0, 1.0), (beat(k, 58, 0.09), 0.24, 0.7)]
    return k.place(events, dur=0.75)

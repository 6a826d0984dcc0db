"""A ghostly wail: a thin voice gliding up and down above a dark drone."""

import math

CATEGORY = "alarm"


def render(k):
    dur = 3.2

    def glide(t):
        return 560 + 260 * math.sin(math.pi * t / dur) ** 2 - 120 * (t / dur) ** 2

    env = lambda t: min(1.0, t / 0.5, (dur - t) / 0.8)
    wail = k.osc(dur, lambda t: glide(t) * (1 + 0.015 * math.sin(2 * math.pi * 5 * t)), "sine", env)
    fifth = k.osc(dur, lambda t: glide(t) * 1.498 * (1 + 0.02 * math.sin(2 * math.pi * 4.3 * t)), "sine",
                  lambda t: 0.35 * env(t))
    breath = k.modulate(k.sweep(k.noise(dur, "whitenoise", seed=1), glide, q=0.2), env)
    drone = k.osc(dur, 55, "saw", lambda t: env(t))
    drone = k.fx(drone, "lowpass", 240)
    ghost = k.mix(k.gain_to(wail, -20), k.gain_to(fifth, -28), k.gain_to(k.fx(breath, "lowpass", 3000), -34),
                  k.gain_to(drone, -24))
    return k.fx(ghost, "pad", 0, 0.8, "reverb", 85, 50, 100)

"""A bear's roar: a deep, rough growl swelling into a bellow and dying off."""

import math

CATEGORY = "alarm"


def render(k):
    dur = 2.4
    rnd = k.rng()
    jitter = [(i * 0.02, rnd.uniform(-1, 1)) for i in range(int(dur / 0.02) + 2)]

    def jit(t):
        i = min(len(jitter) - 2, int(t / 0.02))
        x = t / 0.02 - i
        return jitter[i][1] * (1 - x) + jitter[i + 1][1] * x

    def f(t):
        contour = 75 + 55 * math.sin(math.pi * min(1.0, t / 1.7)) ** 0.7
        return contour * (1 + 0.06 * jit(t))

    def a(t):
        return min(1.0, t / 0.25) * min(1.0, (dur - t) / 0.7) * (0.7 + 0.3 * abs(jit((t * 1.7) % dur)))

    growl = k.osc(dur, f, "saw", a)
    sub = k.osc(dur, lambda t: f(t) / 2, "sine", lambda t: 0.5 * a(t))
    breath = k.modulate(k.noise(dur, "pinknoise", seed=1, fx=["bandpass", 700, 600]), a)
    throat = k.mix(k.gain_to(growl, -18), k.gain_to(sub, -22), k.gain_to(breath, -28))
    return k.fx(throat, "overdrive", 14, "vol", 0.3, "equalizer", 350, "1q", 6, "equalizer", 850, "1.5q", 5,
                "equalizer", 1900, "2q", -3, "lowpass", 3800, "pad", 0, 0.4, "reverb", 30, 50, 50)

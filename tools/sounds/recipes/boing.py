"""Jack-in-the-box: the lid pops and the spring wobbles: boing."""

import math

CATEGORY = "effect"


def render(k):
    dur = 1.1

    def spring(t):
        return 240 * (1 - 0.18 * t) * (1 + 0.32 * math.exp(-3.5 * t) * math.sin(2 * math.pi * 13 * t))

    tone = k.osc(dur, spring, "triangle", lambda t: math.exp(-2.8 * t) * min(1.0, t / 0.004))
    twang = k.osc(dur, lambda t: 3.01 * spring(t), "sine", lambda t: 0.3 * math.exp(-6 * t))
    pop = k.resonate(k.impulses(dur, [(0.0, 1.0)], width=0.004), [(650, 0.02, 1.0), (1500, 0.012, 0.6)])
    return k.mix(k.gain_to(tone, -18), k.gain_to(twang, -28), k.gain_to(pop, -26))

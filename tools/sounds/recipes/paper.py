"""A sheet of paper handled: a crinkle and a soft slide."""

import _parts

CATEGORY = "effect"


def render(k):
    dur = 0.5
    rnd = k.rng()
    grains = [(rnd.uniform(0.0, 0.16), rnd.uniform(0.3, 1.0)) for _ in range(60)] + [(rnd.uniform(0.22, 0.36),
              rnd.uniform(0.2, 0.7)) for _ in range(40)]
    crinkle = _parts.grains(k, dur, grains, (1200, 9000, 4000))
    slide = k.envelope(k.noise(dur, "pinknoise", seed=1, fx=["highpass", 1800, "lowpass", 8000]),
                       [(0, 0), (0.04, 1), (0.2, 0.5), (0.3, 0.9), (0.5, 0)])
    return k.mix(k.gain_to(crinkle, -24), k.gain_to(slide, -26))

"""Taking out the garbage: a plastic bag rustling and tin cans clanking."""

import _parts

CATEGORY = "effect"


def render(k):
    dur = 1.6
    rnd = k.rng()
    crinkles = [(rnd.uniform(0.0, 1.3), rnd.uniform(0.2, 1.0)) for _ in range(260)]
    bag = _parts.grains(k, dur, crinkles, (900, 9000, 3500))
    swish = k.envelope(k.noise(dur, "pinknoise", seed=1, fx=["highpass", 1500]),
                       [(0, 0), (0.1, 1), (0.5, 0.3), (0.8, 1), (1.3, 0.2), (1.6, 0)])
    can = [(1100, 0.18, 1.0), (2650, 0.12, 0.7), (4300, 0.08, 0.5), (6100, 0.05, 0.3)]
    cans = k.resonate(k.impulses(dur, [(0.45, 1.0), (0.52, 0.5), (1.05, 0.8)], width=0.001), can)
    thud = k.resonate(k.impulses(dur, [(1.2, 1.0)], width=0.005), _parts.EARTH)
    return k.mix(k.gain_to(bag, -24), k.gain_to(swish, -30), k.gain_to(cans, -24), k.gain_to(thud, -28))

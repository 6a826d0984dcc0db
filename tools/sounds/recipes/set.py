"""A glass jar of honey set down on wood: a small round clonk."""

CATEGORY = "effect"


def render(k):
    dur = 0.4
    glass = k.resonate(k.impulses(dur, [(0.0, 1.0), (0.035, 0.3)], width=0.001),
                       [(1750, 0.06, 0.5), (2650, 0.05, 0.4), (4100, 0.03, 0.2)])
    wood = k.resonate(k.impulses(dur, [(0.0, 1.0)], width=0.004),
                      [(230, 0.04, 1.0), (480, 0.03, 0.6), (900, 0.02, 0.3)])
    return k.mix(k.gain_to(glass, -24), k.gain_to(wood, -21))

"""A light switch: a crisp plastic snap."""

CATEGORY = "effect"


def render(k):
    dur = 0.14
    snap = k.resonate(k.impulses(dur, [(0.0, 1.0), (0.012, 0.6)]),
                      [(2500, 0.006, 1.0), (4100, 0.004, 0.7), (6300, 0.003, 0.4), (800, 0.012, 0.5)])
    return snap

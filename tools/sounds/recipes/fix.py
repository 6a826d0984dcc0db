"""Repairing wires and hatches: a ratchet wrench turning, a clank of metal."""

CATEGORY = "effect"


def render(k):
    dur = 1.5
    rnd = k.rng()
    clicks = [(0.0 + i * 0.045, rnd.uniform(0.6, 1.0)) for i in range(10)] + [(0.7 + i * 0.045,
              rnd.uniform(0.6, 1.0)) for i in range(8)]
    ratchet = k.resonate(k.impulses(dur, clicks, width=0.0008),
                         [(3600, 0.01, 1.0), (5400, 0.006, 0.6), (2100, 0.012, 0.4)])
    clank = k.resonate(k.impulses(dur, [(1.15, 1.0)], width=0.002),
                       [(820, 0.2, 1.0), (1930, 0.15, 0.7), (3120, 0.1, 0.5), (4700, 0.06, 0.3)])
    return k.mix(k.gain_to(ratchet, -22), k.gain_to(clank, -20))

"""A typewriter in use: keys struck in bursts, the space bar, and at the end
of the line the bell and the carriage return."""

import _parts

CATEGORY = "effect"
RATE = 32000


def render(k):
    dur = 4.6
    rnd = k.rng()
    keys, spaces, t, word = [], [], 0.02, 0
    while t < 3.7:
        if word >= rnd.randint(3, 7):
            spaces.append((t, rnd.uniform(0.7, 0.9)))
            word = 0
        else:
            keys.append((t, rnd.uniform(0.6, 1.0)))
            word += 1
        t += rnd.uniform(0.08, 0.16)
    typebar = k.resonate(k.impulses(dur, keys, width=0.001),
                         [(2100, 0.012, 1.0), (3400, 0.01, 0.7), (5300, 0.006, 0.4), (1200, 0.015, 0.3)])
    thunk = k.resonate(k.impulses(dur, keys + spaces, width=0.004),
                       [(180, 0.03, 1.0), (410, 0.02, 0.6), (820, 0.012, 0.3)])
    space = k.resonate(k.impulses(dur, spaces, width=0.003), [(900, 0.02, 1.0), (1600, 0.012, 0.5)])
    ding = k.resonate(k.impulses(dur, [(3.85, 1.0)]), _parts.bell(2600, 0.5))
    rnd2 = k.rng(2)
    ratchet = k.resonate(k.impulses(dur, [(4.0 + i * 0.018, rnd2.uniform(0.4, 0.8)) for i in range(22)], width=0.001),
                         _parts.LATCH)
    return k.mix(k.gain_to(typebar, -22), k.gain_to(thunk, -24), k.gain_to(space, -30), k.gain_to(ding, -26),
                 k.gain_to(ratchet, -30))

"""Wind-up alarm clock: a hammer hammering two bells, the clock rattling on
the table."""

import _parts

CATEGORY = "alarm"
RATE = 32000
RING = 2.2
HAMMER = 17.0  # strikes per second


def render(k):
    dur = RING + 0.6
    rnd = k.rng()
    hits_a = [(i / HAMMER, rnd.uniform(0.8, 1.0)) for i in range(0, int(RING * HAMMER), 2)]
    hits_b = [(i / HAMMER, rnd.uniform(0.7, 0.9)) for i in range(1, int(RING * HAMMER), 2)]
    bell_a = k.resonate(k.impulses(dur, hits_a), _parts.bell(2150, 0.35))
    bell_b = k.resonate(k.impulses(dur, hits_b), _parts.bell(2420, 0.3))
    rattle = k.resonate(k.impulses(dur, [(t, g * 0.5) for t, g in hits_a + hits_b], width=0.003),
                        _parts.PLASTIC)
    return k.mix(k.gain_to(bell_a, -20), k.gain_to(bell_b, -21), k.gain_to(rattle, -30))

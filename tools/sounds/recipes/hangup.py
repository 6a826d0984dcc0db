"""Putting something noisy to rest: a plastic handset clacks into its cradle
and the bell gives a faint ting."""

import _parts

CATEGORY = "effect"


def render(k):
    dur = 0.55
    clack = k.resonate(k.impulses(dur, [(0.0, 1.0), (0.045, 0.6)], width=0.004),
                       _parts.PLASTIC + [(420, 0.03, 0.8)])
    ting = k.resonate(k.impulses(dur, [(0.045, 1.0)]), _parts.bell(1020, 0.2))
    return k.mix(k.gain_to(clack, -20), k.gain_to(ting, -36))

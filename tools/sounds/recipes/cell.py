"""Phone notification: a two-note mallet chime."""

CATEGORY = "effect"
RATE = 32000


def render(k):
    dur = 0.7
    notes = [(0.0, 1318.5), (0.12, 1975.5)]
    layers = []
    for at, f in notes:
        hit = k.impulses(dur, [(at, 1.0)], width=0.002)
        layers.append(k.resonate(hit, [(f, 0.18, 1.0), (f * 4.0, 0.05, 0.25), (f * 2.0, 0.1, 0.15)]))
    return k.mix(*layers)

"""Music box: a slow minor lullaby on steel tines, with the spring's whirr."""

CATEGORY = "effect"
RATE = 32000
BEAT = 0.36
# (beat, MIDI note): a little A minor tune that comes back to its start.
TUNE = [(0, 76), (1, 81), (2, 84), (3, 83), (4, 81), (5, 76), (6, 77), (6, 69),
        (7, 81), (8, 86), (9, 84), (10, 83), (11, 80), (12, 81), (12, 69)]


def render(k):
    dur = (max(b for b, _ in TUNE) + 2) * BEAT
    tines = {}
    for note in sorted({n for _, n in TUNE}):
        f = 440.0 * 2 ** ((note - 69) / 12)
        # a tine's overtones sit far above its fundamental and die fast
        modes = [(f, 1.1, 1.0), (f * 2.0, 0.4, 0.15), (f * 5.4, 0.08, 0.25), (f * 11.2, 0.03, 0.1)]
        tines[note] = k.resonate(k.impulses(3.0, [(0.0, 1.0)]), [m for m in modes if m[0] < RATE / 2.2])
    rnd = k.rng()
    tune = k.place([(tines[n], b * BEAT + rnd.uniform(0, 0.012), rnd.uniform(0.85, 1.0)) for b, n in TUNE],
                   dur=dur)
    whirr = k.envelope(k.noise(dur, "pinknoise", seed=1, fx=["bandpass", 3000, 2000]), [(0, 1), (dur, 0.6)])
    return k.mix(k.gain_to(tune, -20), k.gain_to(whirr, -50))

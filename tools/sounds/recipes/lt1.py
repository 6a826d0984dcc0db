"""Lightning and thunder: a splitting crack close by, then the roll of thunder."""

CATEGORY = "alarm"


def render(k):
    dur = 4.8
    crack = k.noise(0.5, "whitenoise", seed=1, fx=["highpass", 700, "fade", "p", 0.002, 0.5, 0.45])
    crackle = k.noise(0.8, "pinknoise", seed=2, fx=["highpass", 300])
    rnd = k.rng()
    crackle = k.envelope(crackle,
                         [(i * 0.02, rnd.uniform(0, 1) ** 2 * max(0.0, 1 - i * 0.02 / 0.8)) for i in range(41)])
    roll = k.noise(dur, "brownnoise", seed=3, fx=["lowpass", 220, "highpass", 25])
    roll = k.envelope(roll,
                      [(0, 0), (0.1, 0.7), (0.4, 1.0), (0.9, 0.6), (1.4, 0.9), (2.0, 0.5), (2.7, 0.6), (3.6, 0.25), (dur, 0)])
    events = [(k.gain_to(crack, -14), 0.0, 1.0), (k.gain_to(crackle, -20), 0.02, 1.0),
              (k.gain_to(roll, -15), 0.05, 1.0)]
    return k.fx(k.place(events, dur=dur), "reverb", 50, 60, 100)

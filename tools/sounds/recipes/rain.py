"""Steady rain: a hiss of many drops, heavier drops on a roof, low wash."""

CATEGORY = "bed"
LOOP = True
QUALITY = 0  # a noise bed loses nothing audible at this setting
XFADE = 2.0
LENGTH = 12.0


def render(k):
    dur = LENGTH + XFADE
    hiss = k.noise(dur, "pinknoise", seed=1, fx=["highpass", 900, "lowpass", 7000])
    wash = k.noise(dur, "brownnoise", seed=2, fx=["lowpass", 500, "highpass", 60])
    rnd = k.rng()
    # each drop a tiny 'plip' of its own pitch, rising as the splash closes
    drops = [(rnd.uniform(0, dur - 0.05), rnd.uniform(1200, 4200), 30000, rnd.uniform(0.002, 0.005),
             rnd.uniform(0.2, 1.0))
             for _ in range(int(dur * 50))]
    taps = k.chirps(dur, drops)
    return k.mix(k.gain_to(hiss, -20), k.gain_to(wash, -27), k.gain_to(taps, -26))

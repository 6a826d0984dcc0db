"""Night ambience: low wind around the building, a distant whistle of air
through gaps, and a few faint crickets."""

import math

CATEGORY = "bed"
LOOP = True
QUALITY = 0  # a noise bed loses nothing audible at this setting
XFADE = 2.0
LENGTH = 16.0


def render(k):
    dur = LENGTH + XFADE
    rnd = k.rng()
    swell = [(t, rnd.uniform(0.45, 1.0)) for t in range(0, int(dur) + 3, 2)]
    rumble = k.envelope(k.noise(dur, "brownnoise", seed=1, fx=["lowpass", 320, "highpass", 40]), swell)
    whistle = k.sweep(k.noise(dur, "whitenoise", seed=2),
                      lambda t: 620 + 140 * math.sin(t * 0.7) + 60 * math.sin(t * 1.9), q=0.08)
    whistle = k.envelope(whistle, [(t, rnd.uniform(0.0, 1.0) ** 2) for t in range(0, int(dur) + 4, 3)])
    chirps = []
    t = 0.4
    while t < dur - 0.5:
        for pulse in range(3):
            chirps.append((t + pulse * 0.035, 4400 + rnd.uniform(-60, 60), 0, 0.008, rnd.uniform(0.3, 0.6)))
        t += rnd.uniform(0.7, 2.4)
    crickets = k.fx(k.chirps(dur, chirps), "reverb", 30, 50, 60)
    return k.mix(k.gain_to(rumble, -26), k.gain_to(whistle, -36), k.gain_to(crickets, -44))

"""The toy train rushing at you: chuffing faster and louder, whistle
screaming, then the crash."""

import math

CATEGORY = "alarm"
RATE = 32000


def render(k):
    dur = 3.0
    rush = 2.3  # the crash
    phase = lambda t: 4 * t + 1.6 * t * t  # chuffs per second rise from 4 to about 11
    grow = lambda t: min(1.0, 0.3 + 0.7 * t / rush) if t < rush else 0.0
    chuffs = k.modulate(k.noise(dur, "pinknoise", seed=1, fx=["bandpass", 1000, 1500]),
                        lambda t: math.exp(-(phase(t) % 1.0) / 0.2) * grow(t))
    blow = lambda t: grow(t) * (t > 0.8)
    vibrato = lambda t: 1 + 0.01 * math.sin(2 * math.pi * 7 * t)
    whistle = k.mix(*[k.osc(dur, lambda t, f=f: f * vibrato(t), "sine", blow) for f in (880.0, 1108.7, 1318.5)])
    rumble = k.modulate(k.noise(dur, "brownnoise", seed=2, fx=["lowpass", 200, "highpass", 30]), grow)
    crash_noise = k.noise(0.7, "whitenoise", seed=3, fx=["lowpass", 5000, "fade", "p", 0.002, 0.7, 0.65])
    rnd = k.rng()
    debris = k.resonate(k.impulses(0.7, [(rnd.expovariate(6), rnd.uniform(0.2, 1.0)) for _ in range(40)], width=0.001),
                        
                        [(1500, 0.03, 1.0), (2600, 0.02, 0.7), (4200, 0.015, 0.5), (700, 0.04, 0.6)])
    thud = k.osc(0.7, lambda t: 45 + 60 * math.exp(-t / 0.03), "sine", lambda t: math.exp(-t / 0.15))
    events = [(k.gain_to(chuffs, -19), 0, 1), (k.gain_to(whistle, -24), 0, 1), (k.gain_to(rumble, -22), 0, 1),
              (k.gain_to(crash_noise, -14), rush, 1), (k.gain_to(debris, -18), rush, 1), (k.gain_to(thud, -14), rush, 1)]
    return k.place(events, dur=dur)

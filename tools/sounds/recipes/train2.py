"""A toy train coming in the dark: chuffing steam, wheels clacking on rail
joints, a low rumble."""

import math

CATEGORY = "effect"


def render(k):
    dur = 3.0
    chuffs = k.noise(dur, "pinknoise", seed=1, fx=["bandpass", 900, 1400])
    chuffs = k.modulate(chuffs, lambda t: math.exp(-((t * 3.5) % 1.0) / 0.25))
    joints = [(0.1 + i * 0.55 + d, 1.0 - 0.3 * (d > 0)) for i in range(6) for d in (0.0, 0.09)]
    clack = k.resonate(k.impulses(dur, joints, width=0.001),
                       [(1900, 0.02, 1.0), (3100, 0.015, 0.6), (900, 0.03, 0.5)])
    rumble = k.noise(dur, "brownnoise", seed=2, fx=["lowpass", 180, "highpass", 30])
    return k.mix(k.gain_to(chuffs, -22), k.gain_to(clack, -25), k.gain_to(rumble, -24))

"""Pieces that several recipes share: materials, steps, calls and speech."""

import math

# Resonant modes (Hz, decay s, gain) of struck materials.
WOOD_DOOR = [(95, 0.06, 1.0), (210, 0.045, 0.8), (420, 0.03, 0.5), (780, 0.02, 0.3), (1500, 0.01, 0.15)]
LATCH = [(1500, 0.03, 0.6), (2600, 0.025, 0.5), (4100, 0.02, 0.4), (5900, 0.01, 0.2)]
PLASTIC = [(900, 0.02, 0.6), (1700, 0.015, 0.5), (2800, 0.01, 0.4), (4300, 0.006, 0.2)]
# Grainy surfaces: (low Hz, high Hz, centre of emphasis Hz) of the crushed grains.
SNOW = (300, 5500, 1600)
LEAVES = (500, 8000, 2800)
EARTH = [(70, 0.05, 1.0), (140, 0.04, 0.6), (260, 0.03, 0.3)]


def bell(f0, decay):
    """A small bell: the inharmonic partials of a struck shell."""
    ratios = [(1.0, 1.0), (2.32, 0.6), (3.68, 0.45), (5.27, 0.3), (7.1, 0.15)]
    return [(f0 * r, decay / (1 + 0.6 * i), g) for i, (r, g) in enumerate(ratios) if f0 * r < 10000]


def grains(k, dur, hits, band, width=0.002):
    """Crackle of many tiny noise bursts in a frequency band (lo, hi, centre).

    Fixed resonances would ring as a tone under hundreds of grains; filtered
    noise keeps the texture granular.
    """
    lo, hi, centre = band
    return k.fx(k.impulses(dur, hits, width=width), "sinc", f"{lo}-{hi}", "equalizer", centre, "1.5o", 6)


def step(k, dur, at, seed, weight=1.0, grit=1.0, crunch=SNOW):
    """One footstep starting at `at`: a heel thump and a grainy crunch.

    grit scales how many grains the sole crushes (snow, leaves); weight the
    thump of the body landing.
    """
    rnd = k.rng(seed)
    hits = [(at + rnd.uniform(0, 0.06) + rnd.expovariate(12),
            rnd.uniform(0.2, 1.0)) for _ in range(int(90 * grit))]
    layers = [grains(k, dur, [(t, g) for t, g in hits if t < dur], crunch)]
    if weight > 0:
        thump = k.resonate(k.impulses(dur, [(at, weight)], width=0.004), EARTH)
        layers.append((thump, 0.6))
    return k.mix(*layers)


def steps(k, dur, times, seed, weight=1.0, grit=1.0, crunch=SNOW):
    """Several steps, each with its own grains and a slightly different force."""
    rnd = k.rng(seed)
    layers = [step(k, dur, t, seed * 100 + i, weight * rnd.uniform(0.8, 1.1), grit, crunch) for i,
              t in enumerate(times)]
    return k.mix(*layers)


def hoot(k, dur, calls, f0=330):
    """An owl's call: soft round tones with a little breath.

    calls are (start s, length s, relative pitch, gain).
    """

    def freq(t):
        for start, length, rel, _ in calls:
            if start <= t < start + length:
                x = (t - start) / length
                return f0 * rel * (1.0 + 0.05 * math.sin(math.pi * x) - 0.04 * x)
        return f0

    def amp(t):
        for start, length, _, gain in calls:
            if start <= t < start + length:
                return gain * math.sin(math.pi * (t - start) / length) ** 1.5
        return 0.0

    tone = k.osc(dur, freq, "sine", amp)
    breath = k.modulate(k.gain_to(k.noise(dur, "pinknoise", seed=7, fx=["bandpass", f0, 300]), -3), amp)
    return k.mix(tone, (breath, 0.08))


# Cuts the silence espeak leaves before and after speech.
TRIM_SILENCE = ["silence", 1, 0.02, "0.5%", "reverse", "silence", 1, 0.02, "0.5%", "reverse"]


def fit_speech(k, text, seconds, voice="en-us+m3", pitch=25, fx=()):
    """Speech that lasts at most `seconds`: faster reading first, then tempo."""
    speed = 150
    spoken = k.speak(text, voice=voice, pitch=pitch, speed=speed, fx=TRIM_SILENCE)
    length = len(k.load(spoken)) / k.rate
    if length > seconds:
        speed = min(320, int(speed * length / seconds * 1.05))
        spoken = k.speak(text, voice=voice, pitch=pitch, speed=speed, fx=TRIM_SILENCE)
        length = len(k.load(spoken)) / k.rate
    if length > seconds:
        spoken = k.fx(spoken, "tempo", "-s", f"{length / seconds:.4f}")
    return k.fx(spoken, *fx) if fx else spoken


def letter_voice(k, night):
    """A low murmur reading a night's letter, as if through a wall."""
    text = k.text(f"mail{night}", "Whoever reads this, lock the doors and keep the lights low tonight.")
    text = " ".join(text.split())
    voice = k.speak(text, voice="en-us+m3", pitch=12, speed=128, amp=80)
    return k.fx(voice, "pitch", -250, "lowpass", 2600, "highpass", 120,
                "pad", 0, 1.2, "reverb", 45, 60, 70, "tremolo", 3.5, 12)

"""Building blocks for sound recipes.

A recipe gets a `Kit` and strings sox and espeak-ng calls together with it.
Every helper writes a new mono 32-bit float WAV at the clip's sample rate into
the clip's scratch folder and returns its path, so recipes read as a chain of
layers. Float files keep headroom between steps; the final level is set later
by render.py, so recipes only care about the balance between their layers.

Randomness is always seeded: noise comes from sox in repeatable mode (-R),
offset by a seed so that two layers of one clip are not the same noise, and
event timings come from `Kit.rng(seed)`.
"""

import array
import math
import operator
import os
import random
import struct
import subprocess
import sys

WAV_PCM = 1
WAV_FLOAT = 3
WAV_EXTENSIBLE = 0xFFFE
HEADROOM = 0.25  # peak level at which linear sox chains run
CONTROL = 16  # samples between updates of a time-varying filter
NONLINEAR = {"overdrive", "compand", "contrast", "mcompand"}


def read_wav(path):
    """Returns (rate, channels, samples as floats in [-1, 1], interleaved)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, fmt, body = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos : pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        chunk = data[pos + 8 : pos + 8 + size]
        if cid == b"fmt ":
            fmt = chunk
        elif cid == b"data":
            body = chunk
        pos += 8 + size + (size & 1)
    if fmt is None or body is None:
        raise ValueError(f"{path}: missing fmt or data chunk")
    tag, channels, rate = struct.unpack_from("<HHI", fmt, 0)
    bits = struct.unpack_from("<H", fmt, 14)[0]
    if tag == WAV_EXTENSIBLE:
        tag = struct.unpack_from("<H", fmt, 24)[0]
    if tag == WAV_FLOAT and bits == 32:
        samples = array.array("f")
        samples.frombytes(body[: len(body) // 4 * 4])
    elif tag == WAV_PCM and bits == 16:
        pcm = array.array("h")
        pcm.frombytes(body[: len(body) // 2 * 2])
        samples = array.array("f", (v / 32768.0 for v in pcm))
    else:
        raise ValueError(f"{path}: unsupported WAV format {tag}/{bits} bit")
    if sys.byteorder != "little":
        samples.byteswap()
    return rate, channels, samples


def write_wav(path, rate, samples, channels=1):
    """Writes 32-bit float samples (interleaved when channels > 1)."""
    body = array.array("f", samples)
    if sys.byteorder != "little":
        body.byteswap()
    raw = body.tobytes()
    fmt = struct.pack("<HHIIHH", WAV_FLOAT, channels, rate, rate * 4 * channels, 4 * channels, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(raw)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(raw)) + raw)


def rms_db(samples):
    if not samples:
        return -200.0
    power = math.fsum(map(operator.mul, samples, samples)) / len(samples)
    return 10.0 * math.log10(power) if power > 0 else -200.0


def peak(samples):
    return max(map(abs, samples), default=0.0)


def scaled(samples, gain):
    return array.array("f", map(float(gain).__mul__, samples))


def db(value):
    return 10.0 ** (value / 20.0)


class Kit:
    """Scratch space and tools of one clip being rendered."""

    def __init__(self, name, rate, workdir, texts=None):
        self.name = name
        self.rate = rate
        self.workdir = workdir
        self.texts = texts or {}
        self._count = 0
        os.makedirs(workdir, exist_ok=True)

    # --- files and processes -------------------------------------------------

    def tmp(self, stem="part"):
        self._count += 1
        return os.path.join(self.workdir, f"{self._count:03d}_{stem}.wav")

    def run(self, argv):
        argv = [str(a) for a in argv]
        done = subprocess.run(argv, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"{self.name}: {' '.join(argv)}\n{done.stderr}")
        # sox clips silently inside its integer pipeline; say so, since a
        # clipped layer sounds harsh even after the final level is set.
        for line in done.stderr.splitlines():
            if "clipped" in line:
                print(f"[{self.name}] {line.strip()}", file=sys.stderr)

    def sox(self, *args):
        """Runs sox in repeatable mode without dither; args as on the command line."""
        self.run(["sox", "-R", "-D", *args])

    def _out(self, stem):
        path = self.tmp(stem)
        return path, ["-r", self.rate, "-c", 1, "-e", "floating-point", "-b", 32, path]

    # --- sources ---------------------------------------------------------------

    def synth(self, dur, *params, fx=()):
        """sox's synth effect: e.g. synth(1, "sine", "440-220", fx=["fade", 0, 1, 0.5])."""
        path, out = self._out("synth")
        self.sox("-n", *out, "synth", dur, *params, *fx)
        return path

    def noise(self, dur, kind="whitenoise", seed=0, fx=()):
        """Seeded noise: kind is whitenoise, pinknoise or brownnoise."""
        skip = 0.37 * seed
        path, out = self._out("noise")
        self.sox("-n", *out, "synth", dur + skip, kind, "vol", HEADROOM, "trim", skip, dur, *fx)
        return path

    def silence(self, dur):
        return self.synth(dur, "sine", 0, fx=["vol", 0])

    def speak(self, text, voice="en-us", pitch=30, speed=140, amp=100, gap=0, fx=()):
        """espeak-ng reading text; gap is the pause between words in 10 ms units."""
        spoken = self.tmp("speak")
        argv = ["espeak-ng", "-v", voice, "-p", pitch, "-s", speed, "-a", amp]
        if gap:
            argv += ["-g", gap]
        self.run([*argv, "-w", spoken, text])
        return self.fx(spoken, *fx)

    def text(self, key, fallback):
        """The game's English text of key, or fallback when the text file lacks it."""
        value = self.texts.get(key, "").strip()
        return value if value else fallback

    def rng(self, seed=0):
        return random.Random(f"{self.name}/{seed}")

    # --- processing ------------------------------------------------------------

    def fx(self, src, *effects):
        """src through sox effects, converted to the clip's format.

        sox clips at full scale inside its chain, so a chain of linear effects
        runs at a low level and the result is scaled back. Chains with a
        level-dependent effect (overdrive, compand) see the level as given.
        """
        path, out = self._out("fx")
        if any(str(e) in NONLINEAR for e in effects):
            self.sox(src, *out, *effects)
            return path
        rate, channels, samples = read_wav(src)
        top = peak(samples)
        if top <= HEADROOM:
            self.sox(src, *out, *effects)
            return path
        # sox clips while reading a float file, so the scaling happens here
        quiet = self.tmp("quiet")
        write_wav(quiet, rate, scaled(samples, HEADROOM / top), channels)
        self.sox(quiet, *out, *effects)
        return self.save(scaled(self.load(path), top / HEADROOM), "fx")

    def concat(self, *parts):
        path, out = self._out("concat")
        self.sox(*parts, *out)
        return path

    def load(self, path):
        rate, channels, samples = read_wav(path)
        if rate != self.rate or channels != 1:
            return self.load(self.fx(path))
        return samples

    def save(self, samples, stem="mix"):
        path = self.tmp(stem)
        write_wav(path, self.rate, samples)
        return path

    def place(self, events, dur=None):
        """Mixes clips at times: events are (path, start seconds, gain) triples.

        Mixing happens in float so layers may add up beyond full scale.
        """
        loaded = [(self.load(p), int(round(t * self.rate)), g) for p, t, g in events]
        end = max((start + len(s) for s, start, _ in loaded), default=0)
        length = int(round(dur * self.rate)) if dur is not None else end
        out = array.array("f", bytes(4 * length))
        for samples, start, gain in loaded:
            first, stop = max(start, 0), min(length, start + len(samples))
            if stop > first:
                part = map(float(gain).__mul__, samples[first - start : stop - start])
                out[first:stop] = array.array("f", map(operator.add, out[first:stop], part))
        return self.save(out)

    def mix(self, *layers):
        """Layers played together from the start: paths or (path, gain) pairs."""
        events = []
        for layer in layers:
            path, gain = (layer, 1.0) if isinstance(layer, str) else layer
            events.append((path, 0.0, gain))
        return self.place(events)

    def gain_to(self, path, rms_dbfs):
        """Scales a layer to an RMS level, so layer balance reads in dB."""
        samples = self.load(path)
        return self.save(scaled(samples, db(rms_dbfs - rms_db(samples))), "level")

    def envelope(self, path, points):
        """Multiplies by a piecewise-linear envelope of (seconds, gain) points."""
        samples = self.load(path)
        n = len(samples)
        pts = sorted((min(n, max(0, int(round(t * self.rate)))), g) for t, g in points)
        gains = array.array("f", [pts[0][1]] * pts[0][0])
        for (a, ga), (b, gb) in zip(pts, pts[1:]):
            step = (gb - ga) / (b - a) if b > a else 0.0
            gains.extend(ga + step * i for i in range(b - a))
        gains.extend([pts[-1][1]] * (n - len(gains)))
        return self.save(array.array("f", map(operator.mul, samples, gains)), "env")

    def modulate(self, src, amp):
        """Multiplies by amp(t), a function of time in seconds."""
        samples = self.load(src)
        inv = 1.0 / self.rate
        return self.save(array.array("f", (v * amp(i * inv) for i, v in enumerate(samples))), "mod")

    # --- sample-level synthesis ------------------------------------------------
    # sox has no resonant modes or per-sample pitch curves; these fill the gap.

    def osc(self, dur, freq, wave="sine", amp=1.0):
        """An oscillator whose freq (Hz) and amp may be functions of time.

        Saw and square are band-limited (polyBLEP) so that sweeps do not alias.
        """
        n = int(round(dur * self.rate))
        f_of = freq if callable(freq) else (lambda t, f=freq: f)
        a_of = amp if callable(amp) else (lambda t, a=amp: a)
        out = array.array("f", bytes(4 * n))
        phase, inv = 0.0, 1.0 / self.rate
        for i in range(n):
            t = i * inv
            dt = max(1e-6, min(0.5, f_of(t) * inv))
            if wave == "sine":
                v = math.sin(2 * math.pi * phase)
            elif wave == "triangle":
                v = 1.0 - 4.0 * abs(phase - 0.5)
            elif wave == "saw":
                v = 2.0 * phase - 1.0 - _blep(phase, dt)
            elif wave == "square":
                v = (1.0 if phase < 0.5 else -1.0) + _blep(phase, dt) - _blep((phase + 0.5) % 1.0, dt)
            else:
                raise ValueError(f"unknown wave {wave}")
            out[i] = v * a_of(t)
            phase += dt
            if phase >= 1.0:
                phase -= 1.0
        return self.save(out, wave)

    def impulses(self, dur, hits, width=0.0):
        """Excitation for resonators: hits are (seconds, gain) pairs.

        With width > 0 each hit is a short burst of seeded noise instead of a
        single sample, which sounds softer (a felt hammer, a fingertip).
        """
        n = int(round(dur * self.rate))
        out = array.array("f", bytes(4 * n))
        rnd = self.rng(len(hits))
        span = max(1, int(width * self.rate))
        for t, g in hits:
            start = int(round(t * self.rate))
            for k in range(span):
                if 0 <= start + k < n:
                    env = 1.0 if span == 1 else (1.0 - k / span) ** 2
                    out[start + k] += g * env * (1.0 if span == 1 else rnd.uniform(-1, 1))
        return self.save(out, "hits")

    def resonate(self, src, modes):
        """Rings src through parallel two-pole resonators.

        modes are (Hz, seconds for the ring to fall by 1/e, gain); a unit
        impulse makes each mode ring at its gain. Wood wants a few low modes
        with short decays, metal many inharmonic ones with long decays.
        """
        x = self.load(src)
        out = array.array("f", bytes(4 * len(x)))
        active = [i for i, v in enumerate(x) if v != 0.0]
        if not active:
            return self.save(out, "modes")
        first, last = active[0], active[-1]
        for freq, decay, gain in modes:
            w = 2 * math.pi * freq / self.rate
            r = math.exp(-1.0 / (decay * self.rate))
            a1, a2, g = 2 * r * math.cos(w), -r * r, gain * math.sin(w)
            y1 = y2 = 0.0
            # silence before the first hit stays silent; after the last hit
            # the ring is followed until it has fallen by 100 dB
            stop = min(len(x), last + 1 + int(11.5 * decay * self.rate))
            for i in range(first, stop):
                y = a1 * y1 + a2 * y2 + g * x[i]
                out[i] += y
                y2, y1 = y1, y
        return self.save(out, "modes")

    def sweep(self, src, freq, q=1.0, mode="band"):
        """A state-variable filter whose centre freq may be a function of time.

        mode is band, low or high; q is the bandwidth relative to freq (a
        smaller q rings more). The filter is kept below a fifth of the
        sample rate, where this form stays stable.
        """
        x = self.load(src)
        f_of = freq if callable(freq) else (lambda t, f=freq: f)
        out = array.array("f", bytes(4 * len(x)))
        low = band = f = 0.0
        inv, top = 1.0 / self.rate, self.rate / 5.0
        for i, v in enumerate(x):
            if i % CONTROL == 0:
                fc = min(top, max(10.0, f_of(i * inv)))
                f = 2.0 * math.sin(math.pi * fc * inv)
            low += f * band
            high = v - low - q * band
            band += f * high
            out[i] = band if mode == "band" else (low if mode == "low" else high)
        return self.save(out, "sweep")

    def chirps(self, dur, events):
        """Short decaying sine chirps, like bubbles or droplets.

        events are (start s, start Hz, Hz gained per second, decay s, gain).
        """
        n = int(round(dur * self.rate))
        out = array.array("f", bytes(4 * n))
        inv = 1.0 / self.rate
        for start, f0, rise, decay, gain in events:
            first = int(start * self.rate)
            phase = 0.0
            for j in range(int(decay * 5 * self.rate)):
                if first + j >= n:
                    break
                t = j * inv
                phase += (f0 + rise * t) * inv
                attack = min(1.0, t / 0.002)
                out[first + j] += gain * attack * math.exp(-t / decay) * math.sin(2 * math.pi * phase)
        return self.save(out, "chirps")


def _blep(phase, dt):
    """Polynomial correction that smooths a waveform step at phase 0."""
    if phase < dt:
        p = phase / dt
        return p + p - p * p - 1.0
    if phase > 1.0 - dt:
        p = (phase - 1.0) / dt
        return p * p + p + p + 1.0
    return 0.0

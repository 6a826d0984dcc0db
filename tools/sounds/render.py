#!/usr/bin/env python3
"""Renders sound recipes (recipes/<name>.py) into OGG Vorbis clips.

  render.py NAME OUT.ogg [--texts FILE]        one clip
  render.py --all OUTDIR [-j N] [--texts FILE]  every recipe, in parallel
  render.py --texts-for-voices SRC DST          copies the texts the voices read
  render.py --report DIR                        length and RMS of every clip

A recipe module sets CATEGORY (a key of categories.txt), optionally LOOP,
XFADE (seconds of loop crossfade), RATE and QUALITY, and defines
render(kit) returning the path of its WAV. This script then removes DC,
makes loops seamless, sets the category's RMS level and encodes.
"""

import argparse
import array
import concurrent.futures
import importlib.util
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RECIPES = os.path.join(HERE, "recipes")
sys.path[:0] = [HERE, RECIPES]
import soundlib  # noqa: E402

CEILING_DB = -1.0  # leaves room for the codec's overshoot
LEEWAY_DB = 2.0  # level a spiky clip may give up instead of being limited
EDGE_TAPER = 32  # samples pulled to zero at a loop's ends: short enough to leave no audible gap
VOICE_KEYS = re.compile(r"^(mail\d+|intro_mes\d+|outro_mes\d+)$")


def read_categories():
    targets = {}
    with open(os.path.join(HERE, "categories.txt")) as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if line:
                targets[line[0]] = float(line[1])
    return targets


def parse_texts(path):
    """The game's text table format: key "text" pairs, no escapes."""
    if not path or not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        pieces = f.read().split('"')
    table = {}
    for i in range(1, len(pieces), 2):
        key = re.sub(r"[\r\n ]", "", pieces[i - 1])
        table[key] = pieces[i]
    return table


def load_recipe(name):
    found = importlib.util.spec_from_file_location(f"recipe_{name}", os.path.join(RECIPES, name + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def make_loop(samples, rate, xfade):
    """Overlap-adds the extra tail onto the head, then starts at a zero crossing.

    The recipe renders xfade seconds more than the loop; the tail fades out over
    the head's fade-in with equal power (the layers are noise-like, so their
    powers add), so the last sample runs straight on into the first.
    """
    extra = int(xfade * rate)
    length = len(samples) - extra
    if extra <= 0 or length <= extra:
        raise ValueError("a loop needs more samples than its crossfade")
    out = array.array("f", samples[:length])
    for i in range(extra):
        w = (i + 0.5) / extra * math.pi / 2
        out[i] = samples[i] * math.sin(w) + samples[length + i] * math.cos(w)
    best, best_level = 0, float("inf")
    for i in range(1, length):
        a, b = out[i - 1], out[i]
        if (a <= 0 <= b or b <= 0 <= a) and max(abs(a), abs(b)) < best_level:
            best, best_level = i, max(abs(a), abs(b))
    out = out[best:] + out[:best]
    for i in range(EDGE_TAPER):
        g = math.sin((i + 0.5) / EDGE_TAPER * math.pi / 2) ** 2
        out[i] *= g
        out[-1 - i] *= g
    return out


def fade_edges(samples, rate):
    """Short linear fades so a one-shot never starts or stops with a click."""
    n_in, n_out = min(len(samples), int(0.001 * rate)), min(len(samples), int(0.005 * rate))
    for i in range(n_in):
        samples[i] *= i / n_in
    for i in range(n_out):
        samples[-1 - i] *= i / n_out
    return samples


def set_level(samples, target_db):
    """Scales to the target RMS; soft-limits peaks above the ceiling.

    A clip whose peaks would pass the ceiling first gives up to LEEWAY_DB of
    its level: a click or a knock sounds louder than its RMS says, and
    squashing it would blunt it. Limiting lowers the RMS a little, so scaling
    and limiting alternate a few times. Returns the dB taken off the peaks,
    to tell which recipes to tame.
    """
    ceiling = soundlib.db(CEILING_DB)
    knee = ceiling * 0.7
    over = 20 * math.log10(max(1e-9, soundlib.peak(samples))) - soundlib.rms_db(samples) + target_db - CEILING_DB
    target_db -= min(LEEWAY_DB, max(0.0, over))
    taken = 0.0
    for _ in range(6):
        gain = soundlib.db(target_db - soundlib.rms_db(samples))
        samples = soundlib.scaled(samples, gain)
        top = soundlib.peak(samples)
        if top <= ceiling:
            break
        taken = max(taken, 20 * math.log10(top / ceiling))
        span = ceiling - knee
        for i, v in enumerate(samples):
            a = abs(v)
            if a > knee:
                samples[i] = math.copysign(knee + span * math.tanh((a - knee) / span), v)
    return samples, taken


def render_clip(name, out_path, texts_path=None):
    recipe = load_recipe(name)
    targets = read_categories()
    category = recipe.CATEGORY
    if category not in targets:
        raise ValueError(f"{name}: unknown category {category}")
    rate = getattr(recipe, "RATE", 22050)
    work = tempfile.mkdtemp(prefix=f"nwsound_{name}_")
    try:
        kit = soundlib.Kit(name, rate, work, parse_texts(texts_path))
        samples = kit.load(recipe.render(kit))
        mean = math.fsum(samples) / max(1, len(samples))
        samples = array.array("f", (v - mean for v in samples))
        if getattr(recipe, "LOOP", False):
            samples = make_loop(samples, rate, getattr(recipe, "XFADE", 1.0))
        else:
            samples = fade_edges(samples, rate)
        samples, limited = set_level(samples, targets[category])
        if limited > 0.5:
            print(f"[{name}] peaks limited by {limited:.1f} dB", file=sys.stderr)
        final = kit.save(samples, "final")
        os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
        partial = out_path + ".part"
        # Mono clips at 22 kHz come to about 45 kbit/s at quality 1; phone
        # speakers and earbuds give nothing back for more, and the web bundle
        # pays for every byte.
        quality = getattr(recipe, "QUALITY", 1)
        kit.sox(final, "-t", "ogg", "-C", quality, partial)
        os.replace(partial, out_path)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def recipe_names():
    return sorted(f[:-3] for f in os.listdir(RECIPES) if f.endswith(".py") and not f.startswith("_"))


def copy_voice_texts(src, dst):
    """Writes only the keys the voices read, and only when they changed, so
    that editing other texts does not re-render the voices."""
    table = parse_texts(src)
    lines = [f'{k} "{v}"\n' for k, v in sorted(table.items()) if VOICE_KEYS.match(k)]
    content = "".join(lines)
    if os.path.exists(dst):
        with open(dst, encoding="utf-8") as f:
            if f.read() == content:
                return
    with open(dst, "w", encoding="utf-8") as f:
        f.write(content)


def measure(path):
    done = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True, check=True)
    values = {}
    for line in done.stderr.splitlines():
        m = re.match(r"^(.*?)\s{2,}(-?[\d.]+)", line)
        if m:
            values[m.group(1).strip()] = float(m.group(2))
    return values.get("Length s", 0.0), values.get("RMS lev dB", -200.0)


def report(folder):
    total = 0
    print("| clip | length s | RMS dB |\n|---|---:|---:|")
    for f in sorted(os.listdir(folder)):
        if f.endswith(".ogg"):
            path = os.path.join(folder, f)
            length, rms = measure(path)
            total += os.path.getsize(path)
            print(f"| {f[:-4]} | {length:.2f} | {rms:.1f} |")
    print(f"\nTotal size: {total / 1024:.0f} KiB")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("name", nargs="?")
    ap.add_argument("out", nargs="?")
    ap.add_argument("--texts")
    ap.add_argument("--all", metavar="OUTDIR")
    ap.add_argument("-j", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--texts-for-voices", nargs=2, metavar=("SRC", "DST"))
    ap.add_argument("--report", metavar="DIR")
    args = ap.parse_args()
    if args.texts_for_voices:
        copy_voice_texts(*args.texts_for_voices)
    elif args.report:
        report(args.report)
    elif args.all:
        with concurrent.futures.ProcessPoolExecutor(max_workers=args.j) as pool:
            jobs = {
                pool.submit(render_clip, n, os.path.join(args.all, n + ".ogg"), args.texts): n
                for n in recipe_names()
            }
            failed = 0
            for job in concurrent.futures.as_completed(jobs):
                if job.exception():
                    failed += 1
                    print(f"{jobs[job]}: {job.exception()}", file=sys.stderr)
            sys.exit(1 if failed else 0)
    elif args.name and args.out:
        render_clip(args.name, args.out, args.texts)
    else:
        ap.error("give NAME OUT, --all, --texts-for-voices or --report")


if __name__ == "__main__":
    main()

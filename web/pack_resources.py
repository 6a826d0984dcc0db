#!/usr/bin/env python3
"""Packs the built resource folder into the web build's packages.

  menu.data (+ menu.data.js)  what the game reads while it opens: every data
                              file (scenes, templates, materials, texts,
                              fonts) and the pictures and sounds that the
                              opening and the day menu use, and arriving.txt,
                              the list of every file still to come. The page
                              waits for it before the game starts.
  road.data                   what the first night's road needs next: the
                              story door, the letter, the yard, the phone.
  sounds.data                 every other sound.
  pictures-<folder>.data      the other pictures, one package per folder of
                              Pictures/ (the rooms, the forest, the bears...).

The page fetches the later packages one by one in that order once the first
frame is drawn; when the game looks for a file still on its way (a scene
shown before its pictures came) the page fetches the package holding it
next. A sound asked for meanwhile waits and starts when it arrives.

Which pictures and sounds the menu and the road use is measured, not listed
by hand: the desktop binary runs headless on a resource folder holding only
the files packed so far, under web/menu_probe.txt (then web/road_probe.txt),
and every asset that the run misses (a "not found" line in its trace) joins
the package; this repeats until a run misses nothing.

With --web-pictures, a picture whose WebP twin there (tools/art/web_picture.sh)
is smaller goes into the packages as that twin (Pictures/x.webp for
Pictures/x.png; the game's lookup finds either by Pictures/x), and the
packages' resource folder gets a manifest of its own, made by --lister, that
lists the twins. Which files each package holds is still measured on the
resource folder as built.

Every package is made by Emscripten's file packager and unpacks to /assets.
Every file the page downloads is also written gzipped (name.gz).
bundle.json lists every file of the build with its size, so the page's
progress bar counts real bytes, the later packages with the asset files each
holds, and a version that the page puts in every download's address.
"""

import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Folders whose files are large media; everything else is small data that
# the first scene load reads anyway.
MEDIA_FOLDERS = ("Pictures/", "Audio/")
EXTENSIONS = (".png", ".jpg", ".ogg", ".txt", ".json", ".webp")
PICTURE_EXTENSIONS = (".png", ".jpg")
MANIFEST = "manifest.json"
NOT_FOUND = re.compile(r"^assets: (.+): not found in ")
MAX_PROBES = 8


def all_files(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(found)


def files_for(asset, files):
    """The file(s) an asset path names, as the game's lookup resolves it."""
    if asset in files:
        return {asset}
    for ext in EXTENSIONS:
        if asset + ext in files:
            return {asset + ext}
    return set()


def stage(root, names, into):
    shutil.rmtree(into, ignore_errors=True)
    for name in names:
        target = os.path.join(into, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        try:
            os.link(os.path.join(root, name), target)
        except OSError:
            shutil.copy2(os.path.join(root, name), target)


def probe_misses(binary, script, folder, scratch):
    trace = os.path.join(scratch, "probe.jsonl")
    # A preference folder of its own: a first launch every time, and the
    # build never reads or writes the saves of whoever runs it.
    data = os.path.join(scratch, "probe-data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    run = subprocess.run(
        [binary, "--headless", "--seed", "1", "--assets", folder, "--data", data, "--script", script,
         "--trace", trace, "--max-seconds", "60"],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
    if run.returncode not in (0, 3) or not os.path.exists(trace):
        sys.exit("pack_resources: the probe run failed (exit %d): %s" % (run.returncode, run.stderr.strip()))
    misses = set()
    with open(trace, encoding="utf-8") as lines:
        for line in lines:
            event = json.loads(line)
            if event.get("ev") == "log":
                m = NOT_FOUND.match(event.get("msg", ""))
                if m:
                    misses.add(m.group(1))
    return misses


def probed_files(root, files, have, binary, script, scratch):
    """The files beyond have that a probe run under script misses, run again
    on have plus what it missed until it misses nothing."""
    got = set(have)
    folder = os.path.join(scratch, "probe-assets")
    for _ in range(MAX_PROBES):
        stage(root, sorted(got), folder)
        added = set()
        for asset in probe_misses(binary, script, folder, scratch):
            added |= files_for(asset, files) - got
        if not added:
            return got - set(have)
        got |= added
    sys.exit("pack_resources: the assets of %s did not settle after %d probe runs" % (script, MAX_PROBES))


def menu_files(root, files, binary, script, scratch):
    menu = {f for f in files if not f.startswith(MEDIA_FOLDERS)}
    if not binary:
        return menu
    return menu | probed_files(root, files, menu, binary, script, scratch)


# Picture folders in the order a player is likely to need them after the road.
PICTURE_ORDER = ("overlay", "yard", "screens", "rooms", "map", "forest", "hut", "bears", "train", "menus")


def later_packages(root, files, menu, binary, road_script, scratch):
    """The packages fetched after the first frame, in order: (name, files)."""
    left = set(files) - set(menu)
    packages = []
    if binary and road_script:
        road = probed_files(root, files, menu, binary, road_script, scratch) & left
        packages.append(("road", road))
        left -= road
    packages.append(("sounds", {f for f in left if f.startswith("Audio/")}))
    left -= packages[-1][1]
    folders = sorted({f.split("/")[1] for f in left if f.startswith("Pictures/") and f.count("/") >= 2},
                     key=lambda d: (PICTURE_ORDER.index(d) if d in PICTURE_ORDER else len(PICTURE_ORDER), d))
    for folder in folders:
        packages.append(("pictures-" + folder, {f for f in left if f.startswith("Pictures/%s/" % folder)}))
        left -= packages[-1][1]
    packages.append(("rest", left))
    return [(name, names) for name, names in packages if names]


def web_folder(root, files, twins_dir, lister, scratch):
    """The resource folder the packages hold: root's files with each picture
    replaced by its WebP twin where that is smaller, and a manifest listing
    them. Returns (folder, {file in root: file in folder})."""
    names = {f: f for f in files}
    if not twins_dir:
        return root, names
    folder = os.path.join(scratch, "web-assets")
    shutil.rmtree(folder, ignore_errors=True)
    for f in files:
        if f == MANIFEST:
            continue
        source = os.path.join(root, f)
        if f.startswith("Pictures/") and f.endswith(PICTURE_EXTENSIONS):
            twin = os.path.join(twins_dir, os.path.splitext(f)[0] + ".webp")
            if os.path.isfile(twin) and os.path.getsize(twin) < os.path.getsize(source):
                names[f] = os.path.splitext(f)[0] + ".webp"
                source = twin
        target = os.path.join(folder, names[f])
        os.makedirs(os.path.dirname(target), exist_ok=True)
        try:
            os.link(source, target)
        except OSError:
            shutil.copy2(source, target)
    if MANIFEST in names:
        if not lister:
            sys.exit("pack_resources: --web-pictures needs --lister to list the folder again")
        run = subprocess.run([lister, folder], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                             check=False)
        if run.returncode != 0:
            sys.exit("pack_resources: the lister failed: %s" % run.stderr.strip())
    return folder, names


def package_order(root, names):
    """Files of a kind, smallest first. gzip only finds repeats within 32 KB,
    and what small files of one kind share (every Ogg Vorbis clip's codebooks,
    the PNGs' headers) then sits within reach: 1% off the gzipped package
    against the order of a directory walk, which also varied by file system."""
    def key(name):
        return (os.path.splitext(name)[1], os.path.getsize(os.path.join(root, name)), name)
    return sorted(names, key=key)


def package(packager, out, name, root, names, extra=()):
    # Files named one by one keep the order given; '@' separates the source
    # from the path in the package, and "@@" is a literal '@'. extra: (source,
    # path in the package) of files made here.
    preload = ["%s@/assets/%s" % (os.path.join(root, n).replace("@", "@@"), n.replace("@", "@@"))
               for n in package_order(root, names)]
    preload += ["%s@/assets/%s" % (src.replace("@", "@@"), path.replace("@", "@@")) for src, path in extra]
    run = subprocess.run(
        [sys.executable, packager, name + ".data", "--preload", *preload,
         "--js-output=" + name + ".data.js", "--no-node"],
        cwd=out, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
    if run.returncode != 0:
        sys.exit("pack_resources: the file packager failed on %s: %s" % (name, run.stderr.strip()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True, help="the built resource folder")
    parser.add_argument("--out", required=True, help="the web build's output folder")
    parser.add_argument("--packager", required=True, help="Emscripten's file_packager.py")
    parser.add_argument("--probe-binary", help="the desktop binary that measures the menu's assets")
    parser.add_argument("--probe-script", help="the headless script it runs for the menu")
    parser.add_argument("--road-script", help="the headless script it runs for the road after the menu")
    parser.add_argument("--page-files", nargs="*", default=[], help="the page's own files, for bundle.json")
    parser.add_argument("--web-pictures", help="the pictures' WebP twins (the host build's web-pictures/)")
    parser.add_argument("--lister", help="the nw_manifest binary, which lists the packed folder again")
    args = parser.parse_args()

    root = os.path.abspath(args.assets)
    out = os.path.abspath(args.out)
    files = all_files(root)
    with tempfile.TemporaryDirectory(prefix="nw-pack-") as scratch:
        menu = menu_files(root, set(files), args.probe_binary, args.probe_script, scratch)
        later = later_packages(root, set(files), menu, args.probe_binary, args.road_script, scratch)
        # From here on the files are the packed folder's.
        twins = os.path.abspath(args.web_pictures) if args.web_pictures else None
        root, names = web_folder(root, files, twins, args.lister, scratch)
        twinned = sum(1 for f in files if names[f] != f)
        files = sorted(names.values())
        menu = {names[f] for f in menu}
        later = [(name, {names[f] for f in package_files}) for name, package_files in later]
        rest = [f for f in files if f not in menu]
        # The game tells a file on its way from a missing one by this list.
        arriving = os.path.join(scratch, "arriving.txt")
        with open(arriving, "w", encoding="utf-8") as f:
            f.write("".join(name + "\n" for name in sorted(rest)))
        package(args.packager, out, "menu", root, menu, [(arriving, "arriving.txt")])
        for name, names in later:
            package(args.packager, out, name, root, names)

    # The page downloads "first" before the game starts and "later" after its
    # first frame, package by package; sizes are the files' own (uncompressed) sizes.
    first = ["nightwatch.js", "nightwatch.wasm", "menu.data.js", "menu.data"]
    later_names = [n for name, _ in later for n in (name + ".data.js", name + ".data")]
    sizes = {name: os.path.getsize(os.path.join(out, name)) for name in first + later_names + args.page_files}
    # Each download also as name.gz, which the page unpacks itself where the
    # browser can (DecompressionStream): most static servers send .wasm and
    # .data uncompressed, and the program and the scenes' text shrink to a
    # third. The page asks for name?v=version, so a browser or proxy cache
    # never mixes files of two builds.
    digest = hashlib.sha1()
    packed = {}
    for name in first + later_names:
        with open(os.path.join(out, name), "rb") as f:
            data = f.read()
        digest.update(data)
        with open(os.path.join(out, name + ".gz"), "wb") as f:
            f.write(gzip.compress(data, compresslevel=9, mtime=0))
        packed[name] = os.path.getsize(os.path.join(out, name + ".gz"))
    bundle = {"first": first, "later": later_names, "sizes": sizes, "gzipSizes": packed,
              "packages": [{"name": name, "files": sorted(names)} for name, names in later],
              "version": digest.hexdigest()[:12], "menuFiles": len(menu), "restFiles": len(rest)}
    with open(os.path.join(out, "bundle.json"), "w", encoding="utf-8") as f:
        json.dump(bundle, f, indent=1, sort_keys=True)
        f.write("\n")
    with open(os.path.join(out, "menu-files.txt"), "w", encoding="utf-8") as f:
        f.write("".join(name + "\n" for name in sorted(menu)))
    media = [f for f in menu if f.startswith(MEDIA_FOLDERS)]
    if twins:
        print("pack_resources: %d pictures packed as their WebP twins" % twinned)
    print("pack_resources: menu %d files (%d pictures and sounds), %d bytes (%d gzip)"
          % (len(menu), len(media), sizes["menu.data"], packed["menu.data"]))
    for name, names in later:
        print("pack_resources: %s %d files, %d bytes (%d gzip)"
              % (name, len(names), sizes[name + ".data"], packed[name + ".data"]))


if __name__ == "__main__":
    main()

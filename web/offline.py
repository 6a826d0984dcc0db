#!/usr/bin/env python3
"""Lists the finished site and writes its service worker.

  offline.py --site DIR --lister NW_MANIFEST [--worker web/sw.js]

The site's files are listed by the same tool and in the same form as the
resource folder's (tools/manifest: DIR/manifest.json, every file below DIR
with its size and SHA-256). DIR/sw.js is then written from the worker's
source with that list in it and the list's own hash as the build's id, so
the worker keeps exactly the files of the list, checks each against it, and
changes whenever any file of the site does. The worker is written after the
list and is not in it (a file cannot hold its own hash); the list leaves
itself out.
"""

import argparse
import hashlib
import json
import os
import re
import subprocess
import sys

# The worker keeps only plain relative names: no "..", no absolute or
# scheme-relative addresses, nothing that could point outside the site.
SAFE_NAME = re.compile(r"^[A-Za-z0-9_-][A-Za-z0-9_.-]*(/[A-Za-z0-9_-][A-Za-z0-9_.-]*)*$")
BUILD_MARK = "'@BUILD@'"
FILES_MARK = "/*@FILES@*/ {files: {}}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", required=True, help="the finished site's folder")
    parser.add_argument("--lister", required=True, help="the nw_manifest binary of the host build")
    parser.add_argument("--worker", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "sw.js"),
                        help="the worker's source")
    args = parser.parse_args()

    site = os.path.abspath(args.site)
    worker_out = os.path.join(site, "sw.js")
    if os.path.exists(worker_out):
        os.remove(worker_out)
    run = subprocess.run([args.lister, site], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         check=False)
    if run.returncode != 0:
        sys.exit("offline: listing %s failed: %s" % (site, run.stderr.strip()))
    with open(os.path.join(site, "manifest.json"), "rb") as f:
        text = f.read()
    files = json.loads(text)["files"]
    unsafe = sorted(name for name in files if not SAFE_NAME.match(name))
    if unsafe:
        sys.exit("offline: names the service worker would not keep: %s" % ", ".join(unsafe))
    build = hashlib.sha256(text).hexdigest()[:16]

    with open(args.worker, encoding="utf-8") as f:
        source = f.read()
    if source.count(BUILD_MARK) != 1 or source.count(FILES_MARK) != 1:
        sys.exit("offline: %s lacks its marks %s and %s" % (args.worker, BUILD_MARK, FILES_MARK))
    source = source.replace(BUILD_MARK, json.dumps(build)).replace(
        FILES_MARK, json.dumps({"files": files}, indent=1, sort_keys=True))
    with open(worker_out, "w", encoding="utf-8") as f:
        f.write(source)
    total = sum(entry["size"] for entry in files.values())
    print("offline: build %s, %d files listed (%d bytes); sw.js written" % (build, len(files), total))


if __name__ == "__main__":
    main()

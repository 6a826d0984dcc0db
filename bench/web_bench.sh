#!/usr/bin/env bash
# The web bundle's figures (see web_bench.mjs) for the build in
# build-web/site/ (scripts/build-web.sh makes it), served on 127.0.0.1.
#   bench/web_bench.sh [RUNS]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
site=${NW_WEB_BUILD:-$repo/build-web}/site
[ -f "$site/index.html" ] || { echo "web_bench: no web build in $site (run scripts/build-web.sh)" >&2; exit 1; }

source "$repo/scripts/lib/local-server.sh"
serve_locally "$site"

if [ ! -d "$repo/tests/web/node_modules/playwright-core" ]; then
  (cd "$repo/tests/web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
node "$repo/bench/web_bench.mjs" "$site" "$url" "${1:-5}"

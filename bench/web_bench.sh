#!/usr/bin/env bash
# The web bundle's figures (see web_bench.mjs) for the build in
# build-web/site/ (scripts/build-web.sh makes it), served on 127.0.0.1.
#   bench/web_bench.sh [RUNS]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
site=${NW_WEB_BUILD:-$repo/build-web}/site
[ -f "$site/index.html" ] || { echo "web_bench: no web build in $site (run scripts/build-web.sh)" >&2; exit 1; }

log=$(mktemp)
python3 -u "$repo/web/serve.py" --bind 127.0.0.1 --port 0 --dir "$site" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$log"' EXIT
url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^serving \(http:[^ ]*\)$/\1/p' "$log")
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "web_bench: the server did not start" >&2; cat "$log" >&2; exit 1; }

if [ ! -d "$repo/tests/web/node_modules/playwright-core" ]; then
  (cd "$repo/tests/web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
node "$repo/bench/web_bench.mjs" "$site" "$url" "${1:-5}"

#!/usr/bin/env bash
# Serves the web build (build-web/site/) over HTTP.
#   scripts/serve-web.sh [--port N] [--lan] [--dir DIR]
# Binds to 127.0.0.1 unless --lan is given; --lan binds to this machine's
# address on the local network, to play from a phone on the same network
# (the browser then treats the page as insecure: no screen wake lock).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
dir=${NW_WEB_BUILD:-$repo/build-web}/site
port=8080
host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=$2; shift 2 ;;
    --lan)
      host=$(ip -4 route get 1.1.1.1 2>/dev/null | awk '{for (i = 1; i < NF; i++) if ($i == "src") print $(i + 1)}')
      [ -n "$host" ] || host=$(hostname -I | awk '{print $1}')
      [ -n "$host" ] || { echo "serve-web: no network address found" >&2; exit 1; }
      shift ;;
    --dir) dir=$2; shift 2 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "serve-web: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -f "$dir/index.html" ] || { echo "serve-web: no build in $dir (run scripts/build-web.sh)" >&2; exit 1; }
echo "serving $dir"
exec python3 "$repo/web/serve.py" --bind "$host" --port "$port" --dir "$dir"

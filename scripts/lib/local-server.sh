# Sourced by scripts that need the web build served for a moment (the
# browser test, the web benchmark). serve_locally DIR serves DIR on 127.0.0.1
# on a free port in the background, sets `url` to its address, and stops the
# server when the calling script exits.
serve_locally() {
  local site=$1 root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  server_log=$(mktemp)
  python3 -u "$root/web/serve.py" --bind 127.0.0.1 --port 0 --dir "$site" >"$server_log" 2>&1 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -f "$server_log"' EXIT
  url=""
  for _ in $(seq 100); do
    url=$(sed -n 's/^serving \(http:[^ ]*\)$/\1/p' "$server_log")
    [ -n "$url" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "the web server did not start:" >&2
  cat "$server_log" >&2
  return 1
}

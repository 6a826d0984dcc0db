#!/usr/bin/env bash
# The browser test of the web build: builds it (incrementally), serves it on
# 127.0.0.1 on a free port, installs the test's npm packages and runs the
# Playwright test (tests/web) in Debian's Chromium, then stops the server.
#   NW_WEB_NO_BUILD=1  test the build already in build-web/site as it is
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
site=${NW_WEB_BUILD:-$repo/build-web}/site

if [ "${NW_WEB_NO_BUILD:-0}" != 1 ]; then
  bash "$repo/scripts/build-web.sh"
fi
[ -f "$site/index.html" ] || { echo "test-web: no web build in $site" >&2; exit 1; }

source "$repo/scripts/lib/local-server.sh"
serve_locally "$site"

cd "$repo/tests/web"
npm ci --no-audit --no-fund --loglevel=error >/dev/null
echo "== browser test on $url"
# Every browser test file; the replay test plays its recording with the
# desktop build's binary, the offline test lists a changed copy of the site
# with its nw_manifest.
NW_WEB_URL=$url NW_WEB_SITE=$site NW_HOST_BUILD=${NW_HOST_BUILD:-$repo/build} \
  node --test --test-concurrency=1 ./*.test.mjs

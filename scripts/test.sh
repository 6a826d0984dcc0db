#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit
# and content tests, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the browser test of the web build.
# NW_SKIP_SANITIZE=1 or NW_SKIP_WEB=1 leave out the slower parts.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

if [ "${NW_SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== sanitizers (AddressSanitizer, UndefinedBehaviorSanitizer)"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNW_SANITIZE=ON -DNW_BENCH=OFF \
    -DNW_PREBUILT_ASSETS="$PWD/build/assets" >/dev/null
  cmake --build build-asan -j "$jobs"
  # The players' whole games (label slow) ran above; under the sanitizers they
  # would take most of the run: the soak and two of the players' games stand in.
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs" -LE slow &&
    ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs" --no-tests=error \
      -R 'PlayerGames[.]careful_night_1$|RecklessGames[.]reckless/train_night_2')
fi

if [ "${NW_SKIP_WEB:-0}" != 1 ] && [ -f scripts/test-web.sh ]; then
  echo "== web build and browser test"
  bash scripts/test-web.sh
fi

#!/usr/bin/env bash
# The web tree's tests (scripts/test runs them): builds the web tree, runs the unit tests under node, checks
# that the wasm hunt prints the native build's demo timeline and the examples' logs and stores byte for byte,
# then runs the page's browser tests in headless Chromium.
#   web/test.sh NATIVE_HUNT
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=${1:?give the native hunt binary to compare with}
native=$(cd "$(dirname "$native")" && pwd)/$(basename "$native")
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
"$root/scripts/build" web
(cd "$root/build/web" && ctest --output-on-failure -j "$(nproc)")

wasm=(node "$root/build/web/hunt.js")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The same data directory for both runs, since the store's path is in the log.
same() {
  local what=$1
  shift
  rm -rf "$work/data" && mkdir "$work/data"
  (cd "$work" && "$native" --data-dir "$work/data" "$@" >"$work/native.out" 2>&1) || true
  cp "$work/data/prefs.json" "$work/native.store" 2>/dev/null || : >"$work/native.store"
  rm -rf "$work/data" && mkdir "$work/data"
  (cd "$work" && "${wasm[@]}" --data-dir "$work/data" "$@" >"$work/wasm.out" 2>&1) || true
  cp "$work/data/prefs.json" "$work/wasm.store" 2>/dev/null || : >"$work/wasm.store"
  if ! cmp -s "$work/native.out" "$work/wasm.out" || ! cmp -s "$work/native.store" "$work/wasm.store"; then
    echo "web test: $what: the wasm build differs from the native one:" >&2
    diff "$work/native.out" "$work/wasm.out" | head -20 >&2 || true
    diff "$work/native.store" "$work/wasm.store" | head -5 >&2 || true
    return 1
  fi
  echo "web test: $what: the same log and store as the native build ($(wc -l <"$work/native.out") lines)" >&2
}
for seed in 1 5 77 20; do same "the demo, seed $seed" --seed "$seed" demo; done
# Every example that runs headless (screenshots.hunt needs the window; killed.hunt ends the process).
for example in "$root"/examples/*.hunt; do
  case $(basename "$example") in screenshots.hunt) continue ;; esac
  same "$(basename "$example")" run "$example"
done

echo "web test: the page in headless Chromium" >&2
(cd "$root/web" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null && node --test tests/)

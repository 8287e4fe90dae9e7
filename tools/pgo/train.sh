#!/usr/bin/env bash
# Writes the profile the tuned client is compiled with (tools/pgo/idle_town.tar.xz, and
# what built it in idle_town.made-by): builds the counting client in build/pgo, lets it log in
# and stand idle in the town against the dev servers, and keeps the counts of the project's
# units that ran. Run it after large changes to the frame, then `make tuned` and
# tools/hotorder/hotorder.sh on build/tuned, which reads the new profile (the profile changes
# what is inlined, and so the order's names).
# usage: tools/pgo/train.sh [seconds the client runs, default 60]
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/pgo" out="$root/tools/pgo/idle_town"
for tool in gcov-dump xz; do command -v $tool >/dev/null || { echo "train: $tool is missing" >&2; exit 2; }; done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCLIENT_TESTS=OFF -DCLIENT_TUNED=ON -DCLIENT_PGO=generate >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
work="$(mktemp -d /tmp/pgo.XXXXXX)"
trap 'rm -rf "$work"' EXIT
rm -rf "$build/profile"
# The client writes its counts when it exits, at the end of the servers' run.
"$build/tools/devservers/devservers" --no-mate --run "$build/apps/client/client" --data "$build/data" \
  --persist "$work/persist" --seconds "$seconds" --idle --log-level info >"$work/log" 2>&1 || true
grep -q " is in town " "$work/log" || { echo "train: the client did not reach the town (log kept: $build/train.log)" >&2; cp "$work/log" "$build/train.log"; exit 1; }
# Only the project's units that ran: the others would only say that nothing of them is hot.
kept=0
mkdir -p "$work/out"
for f in "$build"/profile/*'#profiled#'*.gcda; do
  [ -e "$f" ] || continue
  if gcov-dump -l "$f" | grep -E "COUNTERS arcs [0-9]+ counts$" >/dev/null; then cp "$f" "$work/out/"; kept=$((kept + 1)); fi
done
[ "$kept" -gt 0 ] || { echo "train: the client wrote no counts" >&2; exit 1; }
# The same counts make the same archive.
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -C "$work/out" -cf - . | xz -9e >"$out.tar.xz"
cp "$build/profile-made-by" "$out.made-by"
echo "train: $kept units' counts in $out.tar.xz"

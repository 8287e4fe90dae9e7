#!/usr/bin/env bash
# Writes the functions an idle client runs in the town, the busiest first, as the link order
# of the tuned client (tools/hotorder/idle_town.order, read by make tuned), then the data they read
# (hot_data.py): the paced frame then reads a few pages of code and data instead of hundreds
# spread over the whole program. Run it after large changes to the frame; a stale list still
# links, only less of the frame is packed together.
#
# With --perf the client runs at its own speed and is sampled instead: the list's functions
# that the samples saw come first, the busiest first, and the rest of the current list keeps
# its order after them (a function too short to be sampled still runs in the frame). A client
# under callgrind runs so slowly that the game server may drop its link before the window.
# usage: tools/hotorder/hotorder.sh [--perf] [build dir, default build/tuned] [seconds profiled, default 30]
set -euo pipefail
mode=callgrind
if [[ "${1:-}" == --perf ]]; then mode=perf; shift; fi
build="${1:-build/tuned}" seconds="${2:-30}"
here="$(cd "$(dirname "$0")" && pwd)"
client="$(realpath "$build/apps/client/client")" servers="$(realpath "$build/tools/devservers/devservers")"
data="$(realpath "$build/data")"
if [[ $mode == perf ]]; then tool=perf; else tool=valgrind; fi
command -v $tool >/dev/null || { echo "hotorder: $tool is missing" >&2; exit 2; }
work="$(mktemp -d /tmp/hotorder.XXXXXX)"
trap 'kill "$spid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
run="$client"
if [[ $mode == callgrind ]]; then
  run="$work/wrap.sh"
  cat >"$run" <<WRAP
#!/usr/bin/env bash
exec valgrind --tool=callgrind --demangle=no --instr-atstart=no --callgrind-out-file="$work/cg.out" "$client" "\$@"
WRAP
  chmod +x "$run"
fi
"$servers" --no-mate --run "$run" --data "$data" --persist "$work/persist" --seconds 900 --idle \
  --log-level info >"$work/log" 2>&1 &
spid=$!
for ((i = 0; i < 300; i++)); do grep -q " is in town " "$work/log" && break; sleep 1; done
grep -q " is in town " "$work/log" || { echo "hotorder: the client did not reach the town (log: $work/log)" >&2; exit 1; }
sleep 5
if [[ $mode == perf ]]; then
  cpid="$(pgrep -P "$spid" -x "$(basename "$client")" | head -1)"
  [[ -n $cpid ]] || { echo "hotorder: the client's process was not found" >&2; exit 1; }
  perf record -q -F 20000 -p "$cpid" -o "$work/perf.data" -- sleep "$seconds" >/dev/null 2>&1
  perf report -q -i "$work/perf.data" --no-children --no-demangle --sort symbol --stdio \
    --dsos "$(basename "$client")" 2>/dev/null >"$work/samples"
  python3 - "$work/samples" "$here/idle_town.order" >"$work/order" <<'PY'
import re, sys
sampled = []
for line in open(sys.argv[1]):
    m = re.match(r"^\s*[\d.]+%\s+\[\.\]\s+(\S+)", line)
    if m and m.group(1).startswith("_Z"):
        sampled.append(m.group(1))
seen = set(sampled)
print("\n".join(sampled))
for name in (l.strip() for l in open(sys.argv[2])):
    if name and name not in seen:
        seen.add(name)
        print(name)
PY
  [[ -s "$work/samples" ]] || { echo "hotorder: perf took no samples of the client" >&2; exit 1; }
  cp "$work/order" "$here/idle_town.order"
  echo "hotorder: $(grep -c "\] _Z" "$work/samples") sampled functions placed first in $here/idle_town.order"
  python3 "$here/hot_data.py" "$client" "$here/idle_town.order"
  exit 0
fi
callgrind_control -i on >/dev/null 2>&1
sleep "$seconds"
callgrind_control -d >/dev/null 2>&1
callgrind_control -i off >/dev/null 2>&1
# Self cost per function; recursion marks ('2) and names seen only as callees are folded in.
python3 - "$work"/cg.out.* >"$here/idle_town.order" <<'PY'
import collections, re, sys
names, cost, cur, after_call = {}, collections.Counter(), None, False
for line in open(sys.argv[1]):
    m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?", line)
    if m:
        kind, ident, name = m.groups()
        if name:
            names[ident] = re.sub(r"'\d+$", "", name.strip())
        if kind == "fn":
            cur = ident
        continue
    if line.startswith("calls="):
        after_call = True
        continue
    m = re.match(r"^[+-]?\d+ (\d+)", line)
    if m and cur:
        if not after_call:
            cost[names.get(cur, cur)] += int(m.group(1))
        after_call = False
seen = set()
for name, _ in sorted(cost.items(), key=lambda kv: -kv[1]):
    if name.startswith("_Z") and name not in seen:
        seen.add(name)
        print(name)
PY
echo "hotorder: $(wc -l <"$here/idle_town.order") functions written to $here/idle_town.order"
python3 "$here/hot_data.py" "$client" "$here/idle_town.order"

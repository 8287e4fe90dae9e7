#!/usr/bin/env bash
# Writes the functions an idle client runs in the town, the busiest first, as the link order
# of the client executable (tools/hotorder/idle_town.order), then the data they read
# (hot_data.py): the paced frame then reads a few pages of code and data instead of hundreds
# spread over the whole program. Run it after large changes to the frame; a stale list still
# links, only less of the frame is packed together.
# usage: tools/hotorder/hotorder.sh [build dir, default build/run] [seconds profiled, default 30]
set -euo pipefail
build="${1:-build/run}" seconds="${2:-30}"
here="$(cd "$(dirname "$0")" && pwd)"
client="$(realpath "$build/apps/client/client")" servers="$(realpath "$build/tools/devservers/devservers")"
data="$(realpath "$build/data")"
command -v valgrind >/dev/null || { echo "hotorder: valgrind is missing" >&2; exit 2; }
work="$(mktemp -d /tmp/hotorder.XXXXXX)"
trap 'kill "$spid" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT
cat >"$work/wrap.sh" <<WRAP
#!/usr/bin/env bash
exec valgrind --tool=callgrind --demangle=no --instr-atstart=no --callgrind-out-file="$work/cg.out" "$client" "\$@"
WRAP
chmod +x "$work/wrap.sh"
"$servers" --no-mate --run "$work/wrap.sh" --data "$data" --persist "$work/persist" --seconds 900 --idle \
  --log-level info >"$work/log" 2>&1 &
spid=$!
for ((i = 0; i < 300; i++)); do grep -q " is in town " "$work/log" && break; sleep 1; done
grep -q " is in town " "$work/log" || { echo "hotorder: the client did not reach the town (log: $work/log)" >&2; exit 1; }
sleep 5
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

#!/usr/bin/env bash
# Starts N idle clients at once, each against its own loopback servers, waits until every one
# stands in the town, then measures each client's CPU over a window and its PSS at the end.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: tools/fleet.sh [options]
  --clients N     clients started at once (default 100)
  --seconds S     length of the measuring window (default 30)
  --arrive S      at most this long for every client to reach the town (default 90)
  --build DIR     build tree with apps/client/client, tools/devservers/devservers and data/
                  (default build/run, as `make build` makes it)
  --client PATH   the client executable (default DIR/apps/client/client)
  --against PATH  a second client executable: every other client runs it, and the summary is
                  given for each of the two, measured side by side in the same window
  --work DIR      where the clients' persistent folders and logs go (default: a new temp folder)
  --quiet         print only the summary
  --help          show this text
Each client runs paced with `--auto --idle`: it logs in, picks a role, enters the town and stays
there standing. CPU is the client process's user + system time over the window, in % of one
core; PSS is read from /proc/PID/smaps_rollup. The servers' own CPU is shown apart.
EOF
}

clients=100 seconds=30 arrive=90 build=build/run client="" against="" work="" quiet=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --clients) clients="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --arrive) arrive="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --client) client="$2"; shift 2 ;;
    --against) against="$2"; shift 2 ;;
    --work) work="$2"; shift 2 ;;
    --quiet) quiet=1; shift ;;
    -h|--help) usage; exit 0 ;;
    *) echo "fleet: unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
[[ "$clients" =~ ^[1-9][0-9]*$ ]] || { echo "fleet: --clients needs a whole number >= 1" >&2; exit 2; }
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "fleet: --seconds needs a whole number >= 1" >&2; exit 2; }
[[ "$arrive" =~ ^[1-9][0-9]*$ ]] || { echo "fleet: --arrive needs a whole number >= 1" >&2; exit 2; }
client="${client:-$build/apps/client/client}"
servers="$build/tools/devservers/devservers"
data="$build/data"
for f in "$client" "$servers" ${against:+"$against"}; do
  [[ -x "$f" ]] || { echo "fleet: $f is missing (make build)" >&2; exit 2; }
done
[[ -d "$data" ]] || { echo "fleet: $data is missing (make build)" >&2; exit 2; }
client="$(realpath "$client")" against="${against:+$(realpath "$against")}" servers="$(realpath "$servers")" data="$(realpath "$data")"
if [[ -z "$work" ]]; then work="$(mktemp -d /tmp/fleet.XXXXXX)"; else mkdir -p "$work"; fi

tck="$(getconf CLK_TCK)"
declare -a spid cpid
cleanup() {
  for p in "${cpid[@]:-}" "${spid[@]:-}"; do [[ -n "$p" ]] && kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# CPU ticks (user + system) of a process into the named variable, 0 once it is gone; read
# without starting a process, so that a hundred reads do not load the machine they measure.
ticks() {
  local s="" f
  read -r s <"/proc/$1/stat" 2>/dev/null || true
  [[ -n "$s" ]] || { printf -v "$2" 0; return; }
  s="${s##*) }"
  read -r -a f <<<"$s"
  printf -v "$2" %d $((f[11] + f[12]))
}
pss_kib() {
  local k v u
  while read -r k v u; do
    [[ "$k" == "Pss:" ]] && { printf -v "$2" %d "$v"; return; }
  done <"/proc/$1/smaps_rollup" 2>/dev/null
  printf -v "$2" 0
}

# The client runs well past the window; the script ends it.
run_for=$((arrive + seconds + 60))
for ((i = 0; i < clients; i++)); do
  mkdir -p "$work/c$i"
  exe="$client"
  [[ -n "$against" && $((i % 2)) -eq 1 ]] && exe="$against"
  # One client per world: no team mate beside it.
  "$servers" --no-mate --run "$exe" --data "$data" --persist "$work/c$i/persist" --seconds "$run_for" --idle \
    --log-level info >"$work/c$i/log" 2>&1 &
  spid[i]=$!
done

# Each servers process forks its client; then wait for every client to stand in the town.
deadline=$((SECONDS + arrive))
for ((i = 0; i < clients; i++)); do
  until cpid[i]="$(cat "/proc/${spid[i]}/task/${spid[i]}/children" 2>/dev/null | awk '{print $1}')" && [[ -n "${cpid[i]}" ]]; do
    ((SECONDS < deadline)) || { echo "fleet: client $i did not start" >&2; exit 1; }
    sleep 0.2
  done
done
for ((i = 0; i < clients; i++)); do
  until grep -q " is in town " "$work/c$i/log"; do
    ((SECONDS < deadline)) || { echo "fleet: client $i is not in the town after ${arrive}s (log: $work/c$i/log)" >&2; exit 1; }
    sleep 0.5
  done
done
sleep 2  # the town's first frames

declare -a c0 s0 c1 s1 pss
t0="$EPOCHREALTIME"
for ((i = 0; i < clients; i++)); do ticks "${cpid[i]}" "c0[$i]"; ticks "${spid[i]}" "s0[$i]"; done
sleep "$seconds"
for ((i = 0; i < clients; i++)); do ticks "${cpid[i]}" "c1[$i]"; ticks "${spid[i]}" "s1[$i]"; done
t1="$EPOCHREALTIME"
for ((i = 0; i < clients; i++)); do pss_kib "${cpid[i]}" "pss[$i]"; done

for ((i = 0; i < clients; i++)); do
  kill -0 "${cpid[i]}" 2>/dev/null || { echo "fleet: client $i ended during the window (log: $work/c$i/log)" >&2; exit 1; }
done

{
  for ((i = 0; i < clients; i++)); do
    g=a
    [[ -n "$against" && $((i % 2)) -eq 1 ]] && g=b
    echo "$i ${cpid[i]} $((c1[i] - c0[i])) $((s1[i] - s0[i])) ${pss[i]} $g"
  done
} | awk -v tck="$tck" -v t0="$t0" -v t1="$t1" -v quiet="$quiet" -v a="$client" -v b="$against" '
  BEGIN { dt = t1 - t0; if (!quiet) printf "%6s %8s %9s %9s %s\n", "client", "pid", "cpu %", "pss MiB", "run" }
  {
    cpu = 100 * $3 / tck / dt; srv += 100 * $4 / tck / dt; pss = $5 / 1024
    n[$6]++; sum[$6] += cpu; mem[$6] += pss; all++
    if (!quiet) printf "%6d %8d %9.3f %9.2f %s\n", $1, $2, cpu, pss, $6
  }
  END {
    printf "fleet: %d idle clients in the town at once, over %.1f s\n", all, dt
    for (g in n) {
      per = sum[g] / n[g]; mib = mem[g] / n[g]
      printf "fleet: %s: %d clients, CPU %.2f%% of a core for all, %.3f%% per client; PSS %.2f MiB per client\n", \
        (g == "a" ? a : b), n[g], sum[g], per, mib
      if (per > 0) printf "fleet: %s: a 15-core, 24 GiB machine holds %d by CPU, %d by memory\n", \
        (g == "a" ? a : b), 1500 / per, 24 * 1024 / mib
    }
    printf "fleet: the loopback servers took %.2f%% of a core (not counted above)\n", srv
  }'

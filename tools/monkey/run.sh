#!/usr/bin/env bash
# usage: run.sh --launcher PATH [--events N] [--seed S] [--size WxH] [--parallel P] [--work DIR]
# Plays N random events (desktop/Monkey.h) against the app from its first start, on the desktop services with a
# fresh data directory. When the app ends itself on the way (Back in the intro leaves it) the child starts it
# again: the next run goes on with the same data and the next seed until all its events are played. With
# --parallel P, P such children play N/P events each at the same time, each from its own first start (seeds S,
# S+100000, ...). Fails on a crash, a sanitizer report, a hang (the launcher's watchdog) or a leak (the monkey's
# count at the home screen). At the end it says how often the app was started and which of its screens and
# popups were shown. The logs and data directories are in a fresh temporary folder that a passed run removes,
# or in --work DIR, which is kept.
set -euo pipefail
launcher="" events=100000 seed=1 size=640x360 parallel=1 work=""
while [ $# -gt 0 ]; do
  case "$1" in
    --launcher) launcher=$2; shift 2 ;;
    --events) events=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --parallel) parallel=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) echo "monkey: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -x "$launcher" ] || { echo "monkey: no launcher at '$launcher'" >&2; exit 2; }
case "$events$seed$parallel" in *[!0-9]*) echo "monkey: --events, --seed and --parallel take whole numbers" >&2; exit 2 ;; esac
[ "$parallel" -ge 1 ] && [ "$events" -ge "$parallel" ] || { echo "monkey: --parallel from 1 to the events" >&2; exit 2; }

pack="$(cd "$(dirname "$launcher")/../../assets" && pwd)"
keep_work=1
if [ -z "$work" ]; then
  work=$(mktemp -d /tmp/phonics-monkey-XXXXXX)
  keep_work=0
fi
mkdir -p "$work"
work="$(cd "$work" && pwd)"
# The Java VM handles SIGSEGV itself and its allocations would read as leaks; UBSan stops at its first report.
export ASAN_OPTIONS="${ASAN_OPTIONS:-handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export JAVA_TOOL_OPTIONS="-Dphonics.player.resources=$pack"

# One child: runs the app again and again with one data directory until it has played its events.
child() {
  local name=$1 left=$2 seed=$3 runs=0 idle_runs=0 log status summary played screens
  mkdir -p "$work/$name"
  : >"$work/$name/screens"
  while [ "$left" -gt 0 ]; do
    runs=$((runs + 1))
    echo "$runs" >"$work/$name/starts"
    log="$work/$name/run-$runs.log"
    status=0
    "$launcher" --headless --services desktop --data-dir "$work/$name/data" --size "$size" --out "$work/$name/out" \
      --monkey "$left" --seed "$seed" --home MainMenuScene >"$log" 2>&1 || status=$?
    summary=$(sed -n 's/^I\/Launcher: monkey: //p' "$log" | tail -1)
    # "N events, ...; screens: A B C": the screens go to the child's list, the rest to the progress line.
    screens=""
    case "$summary" in *"; screens:"*) screens=${summary#*; screens:} ;; esac
    summary=${summary%%; screens:*}
    for screen in $screens; do echo "$screen"; done >>"$work/$name/screens"
    played=$(echo "$summary" | sed -n 's/^\([0-9]*\) events.*/\1/p')
    echo "monkey $name: run $runs, seed $seed: ${summary:-no summary} (exit $status)"
    if [ "$status" -ne 0 ] || grep -q -E "ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer" "$log"; then
      echo "monkey $name: run $runs failed; its log is $log" >&2
      grep -E "E/|ERROR|runtime error|SUMMARY|#[0-9]+ " "$log" | tail -40 >&2
      return 1
    fi
    if [ "${played:-0}" -eq 0 ]; then
      idle_runs=$((idle_runs + 1))
      if [ "$idle_runs" -ge 3 ]; then
        echo "monkey $name: three runs in a row played no event; the last log is $log" >&2
        return 1
      fi
    else
      idle_runs=0
    fi
    left=$((left - ${played:-0}))
    seed=$((seed + 1))
  done
}

start=$SECONDS
pids=()
for k in $(seq 0 $((parallel - 1))); do
  share=$((events / parallel + (k < events % parallel ? 1 : 0)))
  child "child$((k + 1))" "$share" $((seed + k * 100000)) &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
starts=$(cat "$work"/child*/starts 2>/dev/null | awk '{ s += $1 } END { print s + 0 }')
reached=$(sort -u "$work"/child*/screens 2>/dev/null | tr '\n' ' ')
echo "monkey: $starts app starts; screens reached: ${reached:-none}"
if [ "$failed" -ne 0 ]; then
  echo "monkey: FAILED; the logs are in $work" >&2
  exit 1
fi
echo "monkey: passed: $events events by $parallel children, $((SECONDS - start)) s"
if [ "$keep_work" -eq 0 ]; then
  rm -rf "$work"
else
  echo "monkey: the logs are in $work"
fi

#!/usr/bin/env bash
# The game's window beside a desktop puzzle of the same family (sgt-netslide from Debian's
# sgt-puzzles), run alternately under one Xvfb: time until the window is mapped, private memory
# 1.5 s after start, CPU over 200 pointer moves on a still screen and CPU over 10 s idle. Prints the
# median of each over the runs and the ratio game/peer; the machines are shared, so read the ratios.
# Then the game's own CPU over the same idle time on two game screens: a still one (a Classic level
# without the first-move guide) and a Star level, whose stars spin (their frame sequence) all along.
#
#   bench/window_vs_peer.sh [--runs N] [--game build/glide-marble] [--idle S] [--moves N] [-- game args]
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
runs=5
game="$here/build/glide-marble"
idle_seconds=10
moves=200
game_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --idle) idle_seconds=$2; shift 2 ;;
    --moves) moves=$2; shift 2 ;;
    --) shift; game_args=("$@"); break ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
peer=/usr/games/sgt-netslide
for tool in Xvfb xdotool "$peer" "$game"; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup.sh installs Xvfb, xdotool, sgt-puzzles)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/gm_window_bench_XXXXXX)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses; Xvfb writes the one it took to the given descriptor.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
exec 3>&-
export DISPLAY=":$(cat "$work/display")"

now_ns() { date +%s%N; }
# Processor time of every thread of a process, in nanoseconds (schedstat counts exactly, unlike ticks).
cpu_ns() {
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do
    read -r run _ <"$t" 2>/dev/null && total=$((total + run))
  done
  echo "$total"
}
private_kb() { awk '/^Private_(Clean|Dirty):/ {s += $2} END {print s}' /proc/"$1"/smaps_rollup; }

# One run of one program: prints "mapped_ms private_kb moves_cpu_ms idle_cpu_ms drawn_ms". drawn_ms is
# when the game's first frame was on screen (its log says so); the peer's is its mapped time.
measure() {
  local kind=$1 start window mapped_ms drawn_ms mem move_cpu idle_cpu c0 c1 x y geometry
  start=$(now_ns)
  if [ "$kind" = game ]; then
    "$game" --data-dir "$work/data" "${game_args[@]}" >"$work/game.log" 2>&1 &
  else
    "$peer" >"$work/peer.log" 2>&1 &
  fi
  app_pid=$!
  window=""
  mapped_ms=""
  drawn_ms=""
  while [ -z "$mapped_ms" ] || [ -z "$drawn_ms" ]; do
    if [ -z "$mapped_ms" ]; then
      window=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1 || true)
      [ -n "$window" ] && mapped_ms=$(( ($(now_ns) - start) / 1000000 ))
    fi
    if [ -z "$drawn_ms" ]; then
      if [ "$kind" = peer ]; then
        drawn_ms=$mapped_ms
      elif grep -q "first frame drawn" "$work/game.log"; then
        drawn_ms=$(( ($(now_ns) - start) / 1000000 ))
      fi
    fi
    kill -0 "$app_pid" 2>/dev/null || { echo "$kind exited early" >&2; cat "$work/$kind.log" >&2; exit 1; }
  done
  # Memory when the first screen has settled.
  sleep "$(awk -v s="$start" -v n="$(now_ns)" 'BEGIN {w = 1.5 - (n - s) / 1e9; print (w > 0 ? w : 0)}')"
  mem=$(private_kb "$app_pid")
  # Pointer moves inside the window's upper left quarter, a still part of both screens, at about
  # 125 moves a second like a desktop mouse.
  geometry=$(xdotool getwindowgeometry --shell "$window")
  eval "$geometry"
  local cmd=(mousemove --window "$window" 20 20)
  for i in $(seq "$moves"); do
    x=$((20 + (i * 7) % (WIDTH / 3))); y=$((20 + (i * 13) % (HEIGHT / 4)))
    cmd+=(sleep 0.008 mousemove --window "$window" "$x" "$y")
  done
  xdotool mousemove --window "$window" 10 10
  sleep 0.5
  c0=$(cpu_ns "$app_pid")
  xdotool "${cmd[@]}"
  sleep 0.3
  c1=$(cpu_ns "$app_pid")
  move_cpu=$(( (c1 - c0) / 1000000 ))
  c0=$(cpu_ns "$app_pid")
  sleep "$idle_seconds"
  c1=$(cpu_ns "$app_pid")
  idle_cpu=$(( (c1 - c0) / 1000000 ))
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "$mapped_ms $mem $move_cpu $idle_cpu $drawn_ms"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# The game on its game screen with a prepared data folder: CPU (ms) over the idle time once the screen
# has settled (first frame drawn, then 1.5 s).
measure_screen() {
  local data=$1 start c0 c1
  rm -rf "$work/screen_data"
  cp -r "$data" "$work/screen_data"
  start=$(now_ns)
  "$game" --data-dir "$work/screen_data" --scene 3 "${game_args[@]}" >"$work/screen.log" 2>&1 &
  app_pid=$!
  until grep -q "first frame drawn" "$work/screen.log"; do
    kill -0 "$app_pid" 2>/dev/null || { echo "game exited early" >&2; cat "$work/screen.log" >&2; exit 1; }
    sleep 0.02
  done
  sleep 1.5
  c0=$(cpu_ns "$app_pid")
  sleep "$idle_seconds"
  c1=$(cpu_ns "$app_pid")
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo $(( (c1 - c0) / 1000000 ))
}

# A first start of each fills the font and shader caches; it is not counted.
measure game >/dev/null
measure peer >/dev/null
: >"$work/game.txt"
: >"$work/peer.txt"
for r in $(seq "$runs"); do
  measure game >>"$work/game.txt"
  measure peer >>"$work/peer.txt"
done

column_median() { awk -v c="$1" '{print $c}' "$2" | median; }
printf '%-34s %10s %10s %8s\n' "median of $runs runs" game peer ratio
row() {
  local label=$1 col=$2 g p
  g=$(column_median "$col" "$work/game.txt")
  p=$(column_median "$col" "$work/peer.txt")
  awk -v l="$label" -v g="$g" -v p="$p" 'BEGIN {printf "%-34s %10s %10s %8s\n", l, g, p, (p > 0 ? sprintf("%.2f", g / p) : "-")}'
}
row "window mapped (ms)" 1
row "first frame on screen (ms) *" 5
row "private memory at 1.5 s (kB)" 2
row "CPU over $moves pointer moves (ms)" 3
row "CPU over ${idle_seconds} s idle (ms)" 4
echo "* the peer's column is its mapped time: the game's first frame is to be drawn before the peer is mapped"
awk -v s="$idle_seconds" '{print $4}' "$work/game.txt" | median |
  awk -v s="$idle_seconds" '{printf "game idle: %.2f %% of a core\n", $1 / (s * 10)}'

# The game screens: a first level played once in each mode (headless, with the solver's moves) leaves
# the second Classic level, which has no guide, and a Star level with its stars to collect.
"$game" --headless --data-dir "$work/classic" --autoplay 1 --mode Classic >/dev/null 2>&1
"$game" --headless --data-dir "$work/star" --autoplay 1 --mode Star >/dev/null 2>&1
: >"$work/still.txt"
: >"$work/stars.txt"
for r in $(seq "$runs"); do
  measure_screen "$work/classic" >>"$work/still.txt"
  measure_screen "$work/star" >>"$work/stars.txt"
done
screen_row() {
  local label=$1 file=$2 limit=$3
  median <"$file" | awk -v l="$label" -v s="$idle_seconds" -v lim="$limit" \
    '{printf "%-34s %10s ms  %5.2f %% of a core (at most %s %%)\n", l, $1, $1 / (s * 10), lim}'
}
echo "game screen, CPU over ${idle_seconds} s (median of $runs):"
screen_row "  still Classic level" "$work/still.txt" 0.5
screen_row "  Star level, stars spinning" "$work/stars.txt" 2

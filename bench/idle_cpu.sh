#!/usr/bin/env bash
# CPU the game spends in its window while the player looks at a still Battle
# screen, against a minimal SDL2 program that clears and presents at the same
# frame cap in a window of the same size for the same time. Both run in turns
# under the same X server, so they see the same machine; the ratio is
# game ÷ minimal.
#
# On X11 the game draws through EGL (it tells whether the window keeps its
# buffer, so that changed parts alone are copied to the window). The
# baseline runs both ways, through EGL as the game does and through GLX,
# which presents a cleared frame for less; the script prints the ratio to
# each, and --max holds for the larger.
#
#   bash bench/idle_cpu.sh [BUILD_DIR] [--seconds S] [--fps F] [--rounds R] [--settle SETTLE] [--max RATIO] [--products]
#
# BUILD_DIR (default build) holds gildworks and bench/gw_sdl_minimal of a
# window build. Runs itself under xvfb-run when there is no display. Each
# round measures S/R seconds of each program after it has settled (the game:
# SETTLE seconds after it reached Battle, default 18, so that the main
# screen's entry effects are over and the world's decorative idle motion,
# which holds still after 15 s without input, has come to rest); --max
# makes the script fail when the ratio is above RATIO. --products first opens
# the first workshop on the save through the headless driver (its world
# button, then the unlock popup's OK), so the window shows its products
# flowing to the ship while nobody touches it (with no offline earnings, so
# that no popup covers the world).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="build"
seconds=30
fps=60
rounds=2
max=""
products=0
settle=18
args=("$@")
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --fps) fps="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --max) max="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --products) products=1; shift ;;
    -*) echo "idle_cpu.sh: unknown option '$1'" >&2; exit 2 ;;
    *) build="$1"; shift ;;
  esac
done
[[ "$build" = /* ]] || build="$PWD/$build"
game="$build/gildworks"
minimal="$build/bench/gw_sdl_minimal"
for f in "$game" "$minimal"; do
  [[ -x "$f" ]] || { echo "idle_cpu.sh: $f not found (build the window build first)" >&2; exit 1; }
done

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 800x1400x24" bash "${BASH_SOURCE[0]}" "${args[@]}"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

tick="$(getconf CLK_TCK)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A save with the first workshop open, prepared headless as a player would.
if ((products)); then
  printf '%s\n' "wait 2" "tap WorkShop1/nd_lock/nd_unlockCost/btn_lock" "step 2" "wait 3.5" \
    "tap UILock/btnOK" "wait 5" "state" "quit" |
    "$game" --headless --driver --data-dir "$work/prepared" --assets "$here/assets" >"$work/prepare.log" 2>&1 ||
    { echo "idle_cpu.sh: preparing the save failed:" >&2; cat "$work/prepare.log" >&2; exit 1; }
  if grep -q '"error"' "$work/prepare.log"; then
    echo "idle_cpu.sh: preparing the save failed:" >&2; grep '"error"' "$work/prepare.log" >&2; exit 1
  fi
fi
# Back on a save after time away, the game greets the player with the offline
# popup over the world. The products run measures the world itself: its
# assets are the game's own with no offline earnings, so no popup opens.
assets="$here/assets"
if ((products)); then
  assets="$work/assets"
  cp -r "$here/assets" "$assets"
  sed -i 's/"MaxOfflineTime": *[0-9]*/"MaxOfflineTime": 0/' "$assets/Config/General.json"
  grep -q '"MaxOfflineTime": 0' "$assets/Config/General.json" ||
    { echo "idle_cpu.sh: cannot turn the offline earnings off in the copied tables" >&2; exit 1; }
fi
slice=$(awk -v s="$seconds" -v r="$rounds" 'BEGIN { printf "%.3f", s / r }')

# User + system CPU of a process and all its threads so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Ticks `pid` spends during one slice.
measure() {
  local pid=$1 before after
  before=$(cpu_ticks "$pid")
  sleep "$slice"
  after=$(cpu_ticks "$pid")
  echo $((after - before))
}

game_ticks=0
minimal_ticks=0
glx_ticks=0
size=""
for ((round = 1; round <= rounds; round++)); do
  data="$work/data$round"
  if ((products)); then cp -r "$work/prepared" "$data"; fi
  "$game" --data-dir "$data" --assets "$assets" >"$work/game$round.log" 2>&1 &
  gpid=$!
  for _ in $(seq 1 300); do
    grep -q "switch state: Battle" "$work/game$round.log" && break
    kill -0 "$gpid" 2>/dev/null || { echo "idle_cpu.sh: the game stopped:" >&2; cat "$work/game$round.log" >&2; exit 1; }
    sleep 0.1
  done
  grep -q "switch state: Battle" "$work/game$round.log" || { echo "idle_cpu.sh: the game never reached Battle" >&2; kill "$gpid"; exit 1; }
  # Let the entry effects of the main screen finish and the idle motion rest.
  sleep "$settle"
  t=$(measure "$gpid")
  game_ticks=$((game_ticks + t))
  kill -TERM "$gpid"
  wait "$gpid" || true
  # The baseline presents a window of the game's own size.
  size=$(grep -o 'window [0-9]*x[0-9]*' "$work/game$round.log" | head -1 | awk '{ print $2 }')
  [[ -n "$size" ]] || { echo "idle_cpu.sh: the game's log does not give its window size" >&2; exit 1; }

  for egl in 1 0; do
    SDL_VIDEO_X11_FORCE_EGL=$egl "$minimal" --present "$fps" "$(awk -v s="$slice" 'BEGIN { print s + 4 }')" \
      "${size%x*}" "${size#*x}" &
    mpid=$!
    sleep 2
    t=$(measure "$mpid")
    if ((egl)); then minimal_ticks=$((minimal_ticks + t)); else glx_ticks=$((glx_ticks + t)); fi
    wait "$mpid"
  done
done
copy=$(grep -o 'frames copied to the window .*' "$work/game1.log" | head -1 || true)

what=""
if ((products)); then what=" with products flowing"; fi
echo "game: ${copy:-frames copied to the window whole}"
awk -v size="$size" -v g="$game_ticks" -v m="$minimal_ticks" -v x="$glx_ticks" -v hz="$tick" -v s="$seconds" -v f="$fps" -v max="$max" -v what="$what" 'BEGIN {
  gs = g / hz; ms = m / hz; xs = x / hz
  printf "idle in Battle%s for %g s at %d fps in a %s window: game %.2f s CPU, minimal SDL2 program %.2f s CPU through EGL, %.2f s through GLX\n", what, s, f, size, gs, ms, xs
  if (m <= 0 || x <= 0) { print "idle_cpu.sh: the minimal program used no measurable CPU; use more seconds"; exit 1 }
  r = g / m; rx = g / x
  printf "ratio game / minimal (EGL, as the game): %.3f\n", r
  printf "ratio game / minimal (GLX): %.3f\n", rx
  if (rx > r) r = rx
  if (max != "" && r > max + 0) { printf "idle_cpu.sh: ratio %.3f is above %s\n", r, max; exit 1 }
}'

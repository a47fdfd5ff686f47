#!/usr/bin/env bash
# Headless screenshots of every screen and dialog in each language at several screen shapes, to look
# at whether the texts fit: OUT/<language>/<size>/<screen>.png.
#   scripts/language-screens.sh BUILD_DIR OUT_DIR [SIZE ...]     (default sizes 1080x1920 1920x1080)
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
shift 2
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1080x1920 1920x1080)
game="$build/glide-marble"
# The calendar's today (the player's local date) and a shipped level's code, for the daily and code cases.
today=$(date +%F)
code=$("$build/glide-levels" code "$(dirname "$0")/../assets/levels/Classic/World_2/Level_5.json")
# name, then the options that reach it (each run ends at its last frame and writes the screenshot then)
cases=(
  "home|--scene 0 --frames 40"
  "quit|--scene 0 --press 20:Escape --frames 80"
  "privacy|--scene 0 --tap 20:PrivacyButton --frames 80"
  "age|--scene 0 --tap 20:AgeButton --frames 80"
  "worlds|--scene 1 --frames 40"
  "unlock|--scene 1 --tap 20:World_1 --frames 80"
  "levels|--scene 2 --frames 40"
  "game|--scene 3 --frames 60"
  "pause|--scene 3 --tap 20:Pause --frames 80"
  "shop|--scene 3 --tap 20:Gems --frames 80"
  "shop-toast|--scene 3 --tap 20:Gems --tap 70:Shop/Panel/Product0/Buy --frames 100"
  "skip|--scene 3 --tap 20:Controls/SkipLevel --frames 80"
  "replay|--scene 3 --tap 20:Controls/Replay --frames 80"
  "win|--autoplay 1 --frames 200"
  "editor|--scene 4 --frames 40"
  "editor-save|--scene 4 --tap 20:Save --frames 60"
  "check|--scene 9 --frames 40"
  "daily|--scene 5 --frames 40"
  "daily-game|--scene 5 --tap 20:Day_$today --frames 100"
  "enter-code|--scene 0 --tap 20:EnterCode --frames 80"
  "enter-code-refused|--scene 0 --tap 20:EnterCode --tap 70:EnterCode/Panel/Play --frames 100"
  "enter-code-paste|--scene 0 --tap 20:EnterCode --tap 70:EnterCode/Panel/Paste --frames 100"
  "code-game|--code $code --frames 60"
  "code-win|--code $code --autoplay 1"
  "ads|--autoplay 5 --channel OPPO --ad-host simulated --frames 290"
)
for language in zh en; do
  for size in "${sizes[@]}"; do
    mkdir -p "$out/$language/$size"
    for c in "${cases[@]}"; do
      name=${c%%|*}
      # shellcheck disable=SC2206
      args=(${c#*|})
      data=$(mktemp -d)
      "$game" --headless --language "$language" --size "$size" --data-dir "$data" "${args[@]}" \
        --screenshot "$out/$language/$size/$name.png" >"$out/$language/$size/$name.out" 2>&1 || true
      rm -rf "$data"
    done &
  done
done
wait
echo "screenshots in $out: $(find "$out" -name '*.png' | wc -l) pictures"

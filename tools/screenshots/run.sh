#!/usr/bin/env bash
# usage: run.sh --launcher PATH --out DIR [--jobs N]
# Renders every screen and popup the scripts here reach, at a phone's, a tablet's and a 1280x720 frame, into
# DIR/<size>/<name>.png, and writes DIR/README.md listing them in the order of screens.tsv. Each script plays
# from a fresh data directory; its first lines may say "# edition: NAME" and "# property: TYPE KEY VALUE"
# (stored settings the run starts with, in the desktop services' properties file).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
launcher="" out="" jobs=4
while [ $# -gt 0 ]; do
  case "$1" in
    --launcher) launcher=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) echo "screenshots: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -x "$launcher" ] && [ -n "$out" ] || { echo "usage: run.sh --launcher PATH --out DIR [--jobs N]" >&2; exit 2; }
pack="$(cd "$(dirname "$launcher")/../../assets" && pwd)"
work=$(mktemp -d /tmp/phonics-screens-XXXXXX)
sizes=(phone tablet hd)
# The folder names and the launcher's frame for each: its "hd" preset is 1920x1080, the third size is 1280x720.
frame_of() {
  case "$1" in
    hd) echo 1280x720 ;;
    *) echo "$1" ;;
  esac
}

# One script at one size: prints nothing on success, the launcher's complaint otherwise.
render() {
  local script=$1 size=$2 name dir edition=() props
  name=$(basename "$script" .txt)
  dir="$work/$size/$name"
  mkdir -p "$dir/data"
  props=$(sed -n 's/^# property: \([a-z]\) \([^ ]*\) \(.*\)$/\1\t\2\t\3/p' "$script")
  if [ -n "$props" ]; then
    printf 'phonics-properties 1\n%s\nend\t%d\n' "$props" "$(echo "$props" | wc -l)" >"$dir/data/properties.txt"
  fi
  local chosen
  chosen=$(sed -n 's/^# edition: \(.*\)$/\1/p' "$script")
  [ -z "$chosen" ] || edition=(--edition "$chosen")
  if ! JAVA_TOOL_OPTIONS="-Dphonics.player.resources=$pack" "$launcher" --headless --services desktop \
    --data-dir "$dir/data" --size "$(frame_of "$size")" "${edition[@]}" --script "$script" --out "$dir/out" >"$dir/log" 2>&1; then
    echo "screenshots: $name at $size failed:" >&2
    grep -E "^E/" "$dir/log" | tail -5 >&2
    return 1
  fi
}
export -f render frame_of
export work pack launcher

printf '%s\n' "${sizes[@]}" | while read -r size; do
  for script in "$here"/*.txt; do echo "$script $size"; done
done | xargs -P "$jobs" -n 2 bash -c 'render "$0" "$1"' || true

# Only what screens.tsv lists goes to DIR, each picture at every size, so the folder never holds a stale one.
rm -rf "$out"
mkdir -p "$out"
{
  echo "# Screens"
  echo
  echo "Every screen and popup, rendered by \`./dev screenshots\` (tools/screenshots) at a phone's 2340x1080, a"
  echo "tablet's 2048x1536 and a 1280x720 frame. Do not edit these by hand: run it again."
  echo
  echo "| screen | phone | tablet | 1280x720 |"
  echo "|---|---|---|---|"
} >"$out/README.md"
missing=0
while IFS=$'\t' read -r name caption; do
  case "$name" in ''|'#'*) continue ;; esac
  row="| $caption |"
  for size in "${sizes[@]}"; do
    found=$(ls "$work/$size"/*/out/"$name.png" 2>/dev/null | head -1 || true)
    if [ -z "$found" ]; then
      echo "screenshots: $name was not taken at $size" >&2
      missing=1
      row="$row missing |"
      continue
    fi
    mkdir -p "$out/$size"
    cp "$found" "$out/$size/$name.png"
    row="$row <a href=\"$size/$name.png\"><img src=\"$size/$name.png\" width=\"240\"></a> |"
  done
  echo "$row" >>"$out/README.md"
done <"$here/screens.tsv"
rm -rf "$work"
[ "$missing" -eq 0 ] || exit 1
echo "screenshots: $(ls "$out"/*/*.png | wc -l) pictures in $out"

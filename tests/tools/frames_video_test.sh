#!/usr/bin/env bash
# Turns 30 frames of `kelvora-cli run --frames` into a video with the
# README's own ffmpeg line, for frame sizes with odd sides (libx264 refuses
# those unless padded), and checks with ffprobe that the video holds 30
# frames of the padded size.
# Usage: frames_video_test.sh README.md KELVORA_CLI
set -euo pipefail

readme="$1"
cli="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The README's line, as a user copies it: DIR stands for the frames folder.
line="$(grep -E '^ +ffmpeg ' "$readme" | head -n 1 | sed -E 's/^ +//')"
if [[ -z "$line" ]]; then
  echo "no ffmpeg line in $readme" >&2
  exit 1
fi
echo "README: $line"

cd "$work"
"$cli" random start.kvl --seed 7 --present 40
failed=0
# size option, then the width and height the video must have
while read -r size want_width want_height; do
  rm -rf frames out.mp4
  mkdir frames
  options=(--frames frames --fit --quiet)
  [[ "$size" != default ]] && options+=(--size "$size")
  "$cli" run start.kvl end.kvl --steps 29 "${options[@]}"
  count="$(find frames -name 'frame_*.png' | wc -l)"
  if [[ "$count" -ne 30 ]]; then
    echo "$size: $count frames written, not 30" >&2
    failed=1
    continue
  fi
  # -nostdin: ffmpeg would otherwise read the loop's input.
  command="${line//DIR/frames}"
  if ! bash -c "${command/ffmpeg/ffmpeg -nostdin -loglevel error}"; then
    echo "$size: ffmpeg failed" >&2
    failed=1
    continue
  fi
  got="$(ffprobe -v error -count_frames -select_streams v:0 \
    -show_entries stream=nb_read_frames,width,height -of csv=p=0 out.mp4)"
  if [[ "$got" != "$want_width,$want_height,30" ]]; then
    echo "$size: video is '$got' (width,height,frames), not '$want_width,$want_height,30'" >&2
    failed=1
  else
    echo "$size: 30 frames of $want_width x $want_height"
  fi
done <<'SIZES'
default 596 196
101x67 102 68
64x48 64 48
SIZES
exit "$failed"

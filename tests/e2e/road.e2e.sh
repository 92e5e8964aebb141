# The whole road with the mouse, in a real window: logo, main menu, tracing, the capitals'
# album, level A traced by dragging along its strokes, the win dialog, the next letter by
# itself, home to the album and the menu; then a restart and the album again.
# A screenshot of every screen lands in $E2E_OUT (road-*.png).
source "$(dirname "$0")/lib.sh"
data=$(mktemp -d)
export E2E_STDOUT="$E2E_OUT/road.stdout"
: >"$E2E_STDOUT"
trap 'e2e_stop 2>/dev/null || true; rm -rf "$data"' EXIT

first() { grep -m1 "$1" | awk '{print $(NF-1), $NF}'; }
is_yellow() { [ $(( $1 - $3 )) -gt 80 ]; }  # lit stars are golden, unlit ones grey-white

# Where things are on a 1280 x 720 screen, from headless runs of the same binary.
read -r tracing_xy < <(e2e_positions Tracing --scene Main --frames 20 | first '^Canvas/Activities/Tracing ')
read -r capitals_xy < <(e2e_positions Uppercase --scene Main --frames 20 | first '^Canvas/TracingCategories/Uppercase ')
read -r level_home_xy < <(e2e_positions HomeButton --trace Uppercase:0 --frames 3 | first 'TopBar/HomeButton ')
strokes=$(e2e_positions Point- --trace Uppercase:0 --frames 3)
# The album's places: open it headless with the same two clicks.
read -r tx ty <<<"$tracing_xy"
read -r cx cy <<<"$capitals_xy"
nav="$data/to-album.json"
cat >"$nav" <<EOF
{"events": [
  {"time": 4.0, "type": "mouse", "phase": "down", "at": {"screen": [$tx, $ty]}},
  {"time": 4.1, "type": "mouse", "phase": "up", "at": {"screen": [$tx, $ty]}},
  {"time": 5.5, "type": "mouse", "phase": "down", "at": {"screen": [$cx, $cy]}},
  {"time": 5.6, "type": "mouse", "phase": "up", "at": {"screen": [$cx, $cy]}}]}
EOF
read -r card_xy < <(e2e_positions Button --input "$nav" --frames 480 | first 'AlbumItem(Clone)/Button ')
read -r stars_xy < <(e2e_positions Stars --input "$nav" --frames 480 | first 'AlbumItem(Clone)/Stars ')
read -r album_home_xy < <(e2e_positions Home --input "$nav" --frames 480 | first '^Canvas/Home ')
for v in tracing_xy capitals_xy level_home_xy card_xy stars_xy album_home_xy; do
  [ -n "${!v}" ] || { echo "no position for $v"; exit 1; }
  echo "$v: ${!v}"
done
read -r sx sy <<<"$stars_xy"
star_px="$sx $((sy - 4))"  # the middle star's centre

# First run: from the logo to a won level and back to the menu.
e2e_start "$data" --print-scenes --dump-prefs
e2e_wait_scene Logo
e2e_shot road-1-logo
e2e_wait_scene Main
e2e_shot road-2-main
e2e_click_px $tracing_xy
sleep 1
e2e_shot road-3-tracing-panel
e2e_click_px $capitals_xy
e2e_wait_scene Album
e2e_shot road-4-album
read -r r g b < <(e2e_pixel road-4-album $star_px)
echo "first card's middle star before: $r $g $b"
if is_yellow "$r" "$g" "$b"; then echo "a star was lit before any play"; exit 1; fi
e2e_click_px $card_xy
e2e_wait_scene Game
e2e_shot road-5-level
before=$(e2e_brightness road-5-level)

# Trace A: each stroke dragged through its checkpoints, in order.
for path in $(echo "$strokes" | sed 's|/Curve/Point-.*||' | uniq); do
  mapfile -t pts < <(echo "$strokes" | grep -F "$path/Curve/Point-" | awk '{print $(NF-1), $NF}')
  e2e_drag_px "${pts[@]}"
done

# The win dialog darkens the screen behind it.
won=0
for _ in $(seq 30); do
  e2e_shot road-6-win
  [ "$(e2e_brightness road-6-win)" -lt $((before - 8)) ] && { won=1; break; }
  sleep 0.2
done
[ "$won" = 1 ] || { echo "no win dialog (brightness $before -> $(e2e_brightness road-6-win))"; exit 1; }
echo "win dialog up"
start=$(date +%s.%N)

# Nobody clicks: the next letter comes by itself about five seconds later.
next=0
for _ in $(seq 60); do
  sleep 0.25
  e2e_shot road-7-next
  [ "$(e2e_brightness road-7-next)" -ge $((before - 3)) ] && { next=1; break; }
done
elapsed=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
echo "next letter after ${elapsed}s"
[ "$next" = 1 ]
awk -v e="$elapsed" 'BEGIN { exit !(e > 3.5) }' || { echo "too soon: ${elapsed}s"; exit 1; }

e2e_click_px $level_home_xy
e2e_wait_scene Album
e2e_shot road-8-album-won
read -r r g b < <(e2e_pixel road-8-album-won $star_px)
echo "first card's middle star after the win: $r $g $b"
is_yellow "$r" "$g" "$b"
e2e_click_px $album_home_xy
e2e_wait_scene Main
e2e_shot road-9-main-back
e2e_stop

# What the first run stored: three stars for A, B unlocked.
grep -x 'Scrivlet-Uppercase-Shape-0-Stars=3' "$E2E_STDOUT"
grep -x 'Scrivlet-Uppercase-Shape-1-isLocked=0' "$E2E_STDOUT"

# Second run on the same data: the album still shows A's stars.
: >"$E2E_STDOUT"
e2e_start "$data" --print-scenes
e2e_wait_scene Main
e2e_click_px $tracing_xy
sleep 1
e2e_click_px $capitals_xy
e2e_wait_scene Album
e2e_shot road-10-album-restart
read -r r g b < <(e2e_pixel road-10-album-restart $star_px)
echo "first card's middle star after a restart: $r $g $b"
is_yellow "$r" "$g" "$b"
e2e_stop
echo "road played"

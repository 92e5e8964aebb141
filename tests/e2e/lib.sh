# Helpers for the end-to-end scripts: start the game in a window, find it, click and drag
# in canvas coordinates, take screenshots.
set -euo pipefail

e2e_start() {  # e2e_start DATA_DIR [extra args...]
  local data=$1
  shift
  # The game's standard output goes to $E2E_STDOUT when set (for e2e_wait_scene).
  SDL_AUDIODRIVER=dummy "$SCRIVLET_BIN" --size 1280x720 --data-dir "$data" "$@" >>"${E2E_STDOUT:-/dev/stdout}" &
  GAME_PID=$!
  for _ in $(seq 100); do
    WINDOW=$(xdotool search --pid "$GAME_PID" --onlyvisible 2>/dev/null | head -1 || true)
    [ -n "$WINDOW" ] && break
    sleep 0.1
  done
  [ -n "${WINDOW:-}" ] || { echo "no window appeared"; return 1; }
  xdotool windowmove "$WINDOW" 0 0 windowsize --sync "$WINDOW" 1280 720 || true
  sleep 1
}

e2e_alive() { kill -0 "$GAME_PID" 2>/dev/null; }

# Fails, with the game's exit status, when the game is no longer running.
e2e_running() {
  e2e_alive && return 0
  local code=0
  wait "$GAME_PID" || code=$?
  echo "the game has quit (exit status $code)"
  return 1
}

e2e_stop() {
  if e2e_alive; then
    # SDL turns SIGTERM into the same quit event as the window's close button, so the game
    # ends normally (and prints what --dump-prefs asks for). xdotool's windowclose would
    # destroy the window under it instead, which Xlib answers by exiting with an error.
    kill -TERM "$GAME_PID"
    for _ in $(seq 50); do e2e_alive || break; sleep 0.1; done
    e2e_alive && kill -9 "$GAME_PID"
  fi
  wait "$GAME_PID" 2>/dev/null || true
}

e2e_shot() {  # e2e_shot NAME (fails when the game is gone)
  e2e_running
  import -window root -crop 1280x720+0+0 "$E2E_OUT/$1.png"
}

# Canvas coordinates (1920 x 1080, origin top-left) to the 1280 x 720 window.
e2e_xy() { echo "$(( $1 * 1280 / 1920 )) $(( $2 * 720 / 1080 ))"; }

e2e_click() {  # e2e_click X Y (canvas)
  read -r x y < <(e2e_xy "$1" "$2")
  xdotool mousemove --window "$WINDOW" "$x" "$y" click 1
  sleep 0.3
}

# The colour of a pixel of the last screenshot, as "r g b".
e2e_pixel() {  # e2e_pixel NAME X Y (window pixels)
  convert "$E2E_OUT/$1.png" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]\n" info:
}

# Window pixels (1280 x 720, origin top-left), as --print-positions reports them.
e2e_click_px() {  # e2e_click_px X Y
  e2e_running
  xdotool mousemove --window "$WINDOW" "$1" "$2" click 1
  sleep 0.3
}

# Waits until the game (started with --print-scenes and E2E_STDOUT) has loaded scene NAME
# and its fade-in is over.
e2e_wait_scene() {  # e2e_wait_scene NAME [SECONDS]
  local limit=$(( ${2:-20} * 10 ))
  for _ in $(seq "$limit"); do
    if [ "$(grep '^scene ' "$E2E_STDOUT" | tail -1)" = "scene $1" ]; then
      sleep 1.2
      return 0
    fi
    e2e_alive || { echo "the game quit waiting for $1"; return 1; }
    sleep 0.1
  done
  echo "scene $1 never came (last: $(grep '^scene ' "$E2E_STDOUT" | tail -1))"
  return 1
}

# Where objects are on a 1280 x 720 screen, from a headless run of the same binary (its
# layout is the window's): "path x y" lines for names starting with PREFIX.
e2e_positions() {  # e2e_positions PREFIX [scrivlet args...]
  local prefix=$1
  shift
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$SCRIVLET_BIN" --headless --size 1280x720 \
    --data-dir "$(mktemp -d)" "$@" --print-positions "$prefix" 2>/dev/null
}

# Presses the left button at the first point, moves through the rest in small steps as a
# hand would, and lets go at the last.
e2e_drag_px() {  # e2e_drag_px "x y" "x y" ...
  local x y px py
  read -r px py <<<"$1"
  xdotool mousemove --window "$WINDOW" "$px" "$py" mousedown 1
  sleep 0.1
  shift
  for p in "$@"; do
    read -r x y <<<"$p"
    # Steps of at most 8 pixels, so no checkpoint is jumped over between two frames.
    local n=$(( ( (x - px) * (x - px) + (y - py) * (y - py) ) / 64 ))
    local k steps=1
    while [ $((steps * steps)) -lt "$n" ]; do steps=$((steps + 1)); done
    for k in $(seq "$steps"); do
      xdotool mousemove --window "$WINDOW" $(( px + (x - px) * k / steps )) $(( py + (y - py) * k / steps ))
      sleep 0.03
    done
    px=$x py=$y
  done
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

# The mean brightness of a screenshot, 0 to 100.
e2e_brightness() {  # e2e_brightness NAME
  convert "$E2E_OUT/$1.png" -colorspace Gray -format "%[fx:int(100*mean)]\n" info:
}

# Helpers for the end-to-end scripts: start the game in a window, find it, click and drag
# in canvas coordinates, take screenshots.
set -euo pipefail

e2e_start() {  # e2e_start DATA_DIR [extra args...]
  local data=$1
  shift
  SDL_AUDIODRIVER=dummy "$SCRIVLET_BIN" --size 1280x720 --data-dir "$data" "$@" &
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

e2e_stop() {
  if e2e_alive; then
    xdotool windowclose "$WINDOW" 2>/dev/null || kill "$GAME_PID"
    for _ in $(seq 50); do e2e_alive || break; sleep 0.1; done
    e2e_alive && kill -9 "$GAME_PID"
  fi
  wait "$GAME_PID" 2>/dev/null || true
}

e2e_shot() {  # e2e_shot NAME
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

# The game opens a real window, draws into it, answers the back key and closes cleanly.
source "$(dirname "$0")/lib.sh"
data=$(mktemp -d)
e2e_start "$data"
e2e_shot window-start
read -r r g b < <(e2e_pixel window-start 640 360)
echo "centre pixel: $r $g $b"
# Something was drawn: not the black of an empty window.
[ $((r + g + b)) -gt 60 ]
xdotool key --window "$WINDOW" Escape
sleep 0.5
e2e_alive
e2e_stop
rm -rf "$data"

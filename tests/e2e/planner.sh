# Shared start-up of the end-to-end tests, sourced inside the X server that
# xvfb-run started. start_planner BIN [ARG...] starts the built program in a
# real X window (whatever platform the calling environment chose), waits for its
# window and sets planner_pid and planner_wid; stop_planner ends it.
start_planner() {
  QT_QPA_PLATFORM=xcb "$@" &
  planner_pid=$!
  trap 'kill $planner_pid 2>/dev/null || true' EXIT
  planner_wid=""
  for _ in $(seq 1 300); do
    planner_wid=$(xdotool search --onlyvisible --name '^Kivora Planner$' 2>/dev/null | head -1 || true)
    [ -n "$planner_wid" ] && break
    sleep 0.1
  done
  [ -n "$planner_wid" ] || { echo "no window titled 'Kivora Planner'"; exit 1; }
  sleep 1.5
}

stop_planner() {
  kill "$planner_pid"
  wait "$planner_pid" 2>/dev/null || true
}

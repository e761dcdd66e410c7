#!/usr/bin/env bash
# Runs a command as on a desktop with a screen reader: in a private D-Bus
# session with the accessibility bus launched and Qt's accessibility switched
# on. Call it inside an X server (xvfb-run). Usage: accessibility_session.sh COMMAND [ARG...]
set -euo pipefail
if [ "${KIVORA_ACCESSIBILITY_SESSION:-}" != 1 ]; then
  exec dbus-run-session -- env KIVORA_ACCESSIBILITY_SESSION=1 bash "$0" "$@"
fi
log=$(mktemp)
# Its output, and that of the bus daemon it starts, goes to a file, so no helper
# holds the caller's output open after the command ends.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$log" 2>&1 &
bus=$!
trap 'kill $bus 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 1 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
status=0
"$@" || status=$?
[ $status -eq 0 ] || { echo "--- accessibility bus log"; cat "$log"; }
exit $status

#!/usr/bin/env bash
# The reminder on a real desktop notification server: dunst on an Xvfb screen, on a session bus
# of its own, with dbus-monitor recording what the game sent. Exits 77 (skipped) with one line
# when a tool is missing.
#   desktop-reminder.sh VELVANE WORK SCRIPT
set -u
velvane=$1 work=$2 script=$3
for tool in xvfb-run dbus-run-session dunst dbus-monitor; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (tools/install-deps adds it)"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"
printf 'notifications.desktop = on\n' >"$work/velvane.conf"
xvfb-run -a -s "-screen 0 1280x720x24" dbus-run-session -- bash -c '
  work=$0 velvane=$1 script=$2
  dunst >"$work/dunst.log" 2>&1 &
  server=$!
  dbus-monitor "interface=org.freedesktop.Notifications" >"$work/monitor.txt" 2>&1 &
  monitor=$!
  for i in $(seq 50); do grep -q "org.freedesktop.Notifications" "$work/dunst.log" 2>/dev/null && break; sleep 0.1; done
  sleep 0.5
  "$velvane" --headless --seed 1 --clock 2027-02-01T09:00:00 --data-dir "$work/data" --config "$work/velvane.conf" \
    --log "$work/run.log" --script "$script"
  code=$?
  sleep 0.3
  kill "$monitor" "$server" 2>/dev/null
  exit $code' "$work" "$velvane" "$script" >"$work/out.txt" 2>&1
code=$?
if [ $code -ne 0 ]; then
  cat "$work/out.txt" "$work/dunst.log" 2>/dev/null
  echo "the desktop reminder script did not hold (exit $code)"
  exit 1
fi
for want in 'string "Your daily pack of lives ready"' "string \"Don't miss the opportunity to get more chances to win!\""; do
  grep -qF "$want" "$work/monitor.txt" || { echo "the bus never carried: $want"; cat "$work/monitor.txt"; exit 1; }
done
grep -q "icon_small.png" "$work/monitor.txt" || { echo "the notification went without its icon"; exit 1; }

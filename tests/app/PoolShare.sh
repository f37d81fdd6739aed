#!/usr/bin/env bash
# The level pool end to end: the real server on a free port, a level built, saved and shared
# from the builder ("done", the day stamp, then "notready"), listed with its picture, then
# listed in the community menu and won there; its proof (the verifier's won ride) watched on the
# ride replays to the win and leaves the player's values as they were. Usage: PoolShare.sh VELVANE LEVELPOOL SCRIPTS WORK
set -euo pipefail
velvane=$1 pool=$2 scripts=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
"$pool" --data "$work/pool" --port 0 --game "$velvane" >"$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do grep -q "^listening on" "$work/server.log" && break; sleep 0.1; done
port=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.log" | head -1)
[ -n "$port" ] || { echo "the pool did not start:"; cat "$work/server.log"; exit 1; }
printf 'pool.url = http://127.0.0.1:%s\n' "$port" >"$work/velvane.conf"
run() { (cd "$work" && "$velvane" --headless --seed 1 --clock 2026-03-07T10:00:00 --data-dir "$work/data" \
  --config "$work/velvane.conf" --log "$work/$1.log" --script "$scripts/$1.json") >/dev/null 2>&1 \
  || { echo "$1 failed; the log is $work/$1.log"; grep -a "failed" "$work/$1.log" | tail -3; exit 1; }; }
run share-level
list=$(curl -s "http://127.0.0.1:$port/list")
[ "$list" = "CustomLevel1.json" ] || { echo "listed: '$list'"; cat "$work/server.log"; exit 1; }
curl -s -o "$work/picture.jpg" "http://127.0.0.1:$port/previews/CustomLevel1.jpg"
file "$work/picture.jpg" | grep -q "1280x240" || { echo "picture: $(file "$work/picture.jpg")"; exit 1; }
cmp -s <(curl -s "http://127.0.0.1:$port/levels/CustomLevel1.json") "$work/data/QuickSave/MyLevel_1.json" \
  || { echo "the listed level is not the slot file"; exit 1; }
run community
run watch-proof
echo "pool share: ok"

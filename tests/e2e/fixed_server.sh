#!/usr/bin/env bash
# Starts or stops the server that the test builds reach at a fixed loopback address (the Fabric metadata
# service), serving a fixture folder: fixed_server.sh start URL FOLDER | stop URL.
set -euo pipefail
action=$1
url=$2
port=$(sed -n 's|^http://127\.0\.0\.1:\([0-9]*\).*|\1|p' <<<"$url")
[ -n "$port" ] || { echo "not a loopback URL: $url (configure with scripts/loopback-settings)" >&2; exit 1; }
pidfile="${TMPDIR:-/tmp}/tavoro-fixed-server-$port.pid"
case "$action" in
  start)
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
    python3 -m http.server "$port" --bind 127.0.0.1 --directory "$3" >/dev/null 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 300); do
      python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && exit 0
      sleep 0.1
    done
    echo "the server on port $port did not start" >&2
    exit 1 ;;
  stop)
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile" ;;
esac

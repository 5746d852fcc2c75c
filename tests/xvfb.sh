#!/usr/bin/env bash
# Starts or stops the private X server of the tests that need X.
# start STATE: runs Xvfb on a free display, writes "DISPLAY PID" to STATE.
# stop STATE:  ends that server.
set -eu
cmd=$1
state=$2
case "$cmd" in
  start)
    if [ -f "$state" ]; then "$0" stop "$state" || true; fi
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    pid=$!
    read -r -t 20 num <"$fifo" || { rm -f "$fifo"; kill "$pid" 2>/dev/null; echo "Xvfb did not start"; exit 1; }
    rm -f "$fifo"
    echo ":$num $pid" >"$state"
    echo "Xvfb on :$num (pid $pid)"
    ;;
  stop)
    if [ -f "$state" ]; then
      read -r _ pid <"$state" || true
      kill "$pid" 2>/dev/null || true
      rm -f "$state"
    fi
    ;;
  *) echo "usage: $0 start|stop STATE"; exit 2 ;;
esac

#!/bin/sh
# The wine prefix of one test run: "create" makes it afresh (wine's first
# start in a prefix is slow, so it is done once, before the tests), "stop"
# ends its server after them.
# Usage: wineprefix.sh create|stop prefix
set -u
action=$1
prefix=$2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
case $action in
create)
    rm -rf "$prefix"
    wineboot -i >/dev/null 2>&1 || exit 1
    wineserver -w
    ;;
stop)
    wineserver -k 2>/dev/null
    exit 0
    ;;
esac

# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: an Xvfb server of their own, on a display it picks itself.
#
#   start_xvfb WORK   starts the server with its files in WORK, exports DISPLAY and
#                     XDG_RUNTIME_DIR (WORK/run) and sets `xvfb` to its process id (which
#                     end_session ends). Programs started afterwards draw on it, not offscreen.
#   measured_options CONFIG
#                     writes into CONFIG/zemba the options file the measurements use (the
#                     English keyboard, no font named); CONFIG is then an XDG_CONFIG_HOME.
#   start_measured WORK PROGRAM
#                     starts PROGRAM with those options and folders of its own in WORK; sets `app` to its
#                     process id and `win` to its window once that shows. Then:
#                       kb FIELD   a memory field of /proc/PID/status (VmHWM, VmRSS), in kB
#                       cpu        its CPU time so far (user + system, clock ticks)
#                       quiet      waits until it has used no CPU time for half a second;
#                                  `busy_until` is when it last did (polled every 20 ms)
#   end_session WORK PID...
#                     ends the processes given (empty ones are skipped) and the server, waits
#                     for them and removes WORK: a script's clean-up, set before anything is
#                     started as  trap 'end_session "$work" "$prog"' EXIT
start_xvfb() {
    local work=$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
    # The number is said before the server takes clients: a program started at once could
    # find none, so wait until it answers one. (No reset when that client leaves: a program
    # connecting during the reset would find no server.)
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || { cat "$work/xvfb.log" >&2; exit 1; }
    mkdir -m 700 "$work/run"
    export XDG_RUNTIME_DIR="$work/run"
    unset QT_QPA_PLATFORM
}

end_session() {
    local work=$1 pid
    shift
    # One that has ended already is passed over: the others are ended all the same.
    for pid in "$@" "${xvfb:-}"; do
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null
    rm -rf "$work"
}

measured_options() {
    mkdir -p "$1/zemba"
    printf '[Editor]\r\nKeyboard=English\r\n' >"$1/zemba/ZEMBA.INI"
}

start_measured() {
    local work=$1 prog=$2
    measured_options "$work/config"
    export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
    "$prog" >/dev/null 2>&1 &
    app=$!
    win=""
    for _ in $(seq 300); do
        win=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n1 || true)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "no window" >&2; exit 1; }
}

kb() { awk -v k="$1" '$1 == k":" { print $2 }' "/proc/$app/status"; }
cpu() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }

quiet() {
    local before now still=0
    before=$(cpu)
    busy_until=$(date +%s.%N)
    while [ "$still" -lt 25 ]; do
        sleep 0.02
        now=$(cpu)
        if [ "$now" != "$before" ]; then
            before=$now
            busy_until=$(date +%s.%N)
            still=0
        else
            still=$((still + 1))
        fi
    done
}

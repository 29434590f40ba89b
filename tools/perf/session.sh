# Sourced by the measuring scripts: a private desktop for the programs they start, in the folder $W
# (which the caller made), with every process it starts added to the caller's PIDS array.
#   start_session FIRST_DISPLAY_NUMBER
# Exports DISPLAY (one private Xvfb at 1080x1920, software OpenGL), a private home and runtime
# folder, PULSE_SERVER (a PulseAudio null sink, when pulseaudio is installed) and
# DBUS_SESSION_BUS_ADDRESS (when dbus-daemon is installed: desktop games want a session bus, and
# without one SDL's video start forks a bus launcher).
start_session() {
  local n=$1
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  export DISPLAY=:$n HOME=$W/home XDG_RUNTIME_DIR=$W/run XDG_CONFIG_HOME=$W/home/.config \
    XDG_DATA_HOME=$W/home/.local/share XDG_CACHE_HOME=$W/home/.cache LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1
  mkdir -p "$W/home" "$W/run" && chmod 700 "$W/run"
  Xvfb "$DISPLAY" -screen 0 1080x1920x24 -nolisten tcp >"$W/xvfb.log" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no -L module-null-sink \
      -L module-always-sink -L "module-native-protocol-unix socket=$W/run/pulse.sock auth-anonymous=1" \
      >"$W/pulse.log" 2>&1 &
    PIDS+=($!)
    for _ in $(seq 100); do [ -S "$W/run/pulse.sock" ] && break; sleep 0.05; done
    export PULSE_SERVER=unix:$W/run/pulse.sock
  fi
  if command -v dbus-daemon >/dev/null; then
    DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$W/dbus.pid" | head -1)
    export DBUS_SESSION_BUS_ADDRESS
    PIDS+=($(cat "$W/dbus.pid"))
  fi
}

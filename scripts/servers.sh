# Our two servers for a script: source this file, then
#   start_local_services DIR BIN
# starts brevant-devservices and brevant-maker-server from BIN on free loopback ports, with
# their logs, the maker server's database and a services.ini pointing at both (and a GPS log
# placed in Zürich for the position) in DIR, and sets dev_port and maker_port. Every server started is stopped, and waited for, when the script
# ends: normally, on an error, or on Ctrl-C or SIGTERM. A script with clean-up of its own
# calls stop_servers from its own EXIT trap.

server_pids=()

# SIGTERM first, so the maker server finishes its writes; SIGKILL for one that will not end.
stop_servers() {
  local p alive
  for p in "${server_pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for _ in $(seq 1 100); do
    alive=0
    for p in "${server_pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.1
  done
  for p in "${server_pids[@]}"; do
    kill -KILL "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  server_pids=()
}

trap stop_servers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# start_server VAR LOG COMMAND... : runs COMMAND in the background, waits for its
# "listening on PORT" and stores PORT in VAR.
start_server() {
  local var=$1 log=$2 port
  shift 2
  # Made here, not by the background job's redirection, so it is there to be read at once.
  : >"$log"
  "$@" >"$log" 2>&1 &
  server_pids+=($!)
  for _ in $(seq 1 200); do
    port=$(sed -n 's/^listening on \([0-9]*\).*/\1/p' "$log" | head -n 1)
    if [ -n "$port" ]; then
      printf -v "$var" '%s' "$port"
      return 0
    fi
    kill -0 "${server_pids[-1]}" 2>/dev/null || break
    sleep 0.05
  done
  echo "could not start $1, see $log" >&2
  return 1
}

start_local_services() {
  local dir=$1 bin=$2 root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  mkdir -p "$dir"
  start_server dev_port "$dir/devservices.log" "$bin/brevant-devservices" --port 0
  start_server maker_port "$dir/maker-server.log" "$bin/brevant-maker-server" --port 0 \
    --db "$dir/maker.sqlite" --config "$root/maker-server/brevant-maker.ini"
  cat >"$dir/services.ini" <<INI
[services]
wwo=http://127.0.0.1:$dev_port
owm=http://127.0.0.1:$dev_port
timezone=http://127.0.0.1:$dev_port
geocode=http://127.0.0.1:$dev_port
maker=http://127.0.0.1:$maker_port
banner=http://127.0.0.1:$maker_port
tracker=http://127.0.0.1:$dev_port
[location]
nmea=$root/tools/devservices/demo-position.nmea
INI
}

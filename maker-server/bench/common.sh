# What the load benchmarks share; sourced, not run.

# A loopback port that was free a moment ago.
free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'
}

# wrk_summary WRK_OUTPUT: "requests/s p50 p90 p99 non-2xx socket-errors" of one wrk --latency
# run, times in milliseconds, "-" for no socket errors.
wrk_summary() {
    awk '
        function ms(t) {
            if (t ~ /us$/) return substr(t, 1, length(t) - 2) / 1000
            if (t ~ /ms$/) return substr(t, 1, length(t) - 2) + 0
            if (t ~ /s$/) return substr(t, 1, length(t) - 1) * 1000
            return t
        }
        /^ +50%/ { p50 = ms($2) } /^ +90%/ { p90 = ms($2) } /^ +99%/ { p99 = ms($2) }
        /^Requests\/sec:/ { rps = $2 }
        /Non-2xx or 3xx responses:/ { bad = $NF }
        /Socket errors:/ { errors = $0; sub(/^ *Socket errors: */, "", errors); gsub(/ /, "", errors) }
        END { printf "%.0f %.2f %.2f %.2f %d %s\n", rps, p50, p90, p99, bad, errors == "" ? "-" : errors }
        ' "$1"
}

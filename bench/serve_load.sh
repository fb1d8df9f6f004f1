#!/usr/bin/env bash
# `pyrelkin serve` under load, beside nginx in the same run, from the top of the repository:
#
#   bash bench/serve_load.sh [--seconds S] [--rounds R] [--connections C] [--cores LIST]
#                            [--client-cores LIST] [--program PATH] [--slow-only | --no-slow]
#
# Builds the program in build-bench/ (or $PYRELKIN_BENCH_BUILD; the ordinary Release build)
# unless --program names one. Then, the servers pinned to the same cores (--cores, 0,1 by
# default) and wrk to others (--client-cores, 2,3 by default, a wrk thread a core), each for S
# seconds (30) with C connections (64):
#   1. pyrelkin serve, office/buyer.json posted to /api/qualify (wrk with a Lua script);
#   2. nginx serving a static file of the same size as that answer, its settings fixed here:
#      2 workers, access_log off, keep-alive on (no limit of requests a connection), sendfile;
#   3. the same pyrelkin serve answering a GET of the page's file nearest that size, from
#      memory (the server has no fixed-body path of its own for benchmarks, and none is added
#      for one), and nginx serving a static file of that file's size;
# in R rounds (2) of the three, one after the other; each run with its requests a second,
# latency percentiles (wrk --latency), errors and non-2xx answers, pyrelkin's resident memory
# after the warm-up and after each round, and the ratios of the rounds' medians. Last, the
# slow clients (bench/slow_clients.py): 500 connections sending one header byte every 3 s
# while an ordinary request is timed every half second and the server's memory is read.
# A benchmark, never a test: its figures depend on the machine and on what else runs.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
rounds=2
connections=64
cores=0,1
client_cores=2,3
program=
slow=yes
load=yes
while (($#)); do
  case "$1" in
    --seconds) shift; seconds=${1:?--seconds needs a number} ;;
    --rounds) shift; rounds=${1:?--rounds needs a number} ;;
    --connections) shift; connections=${1:?--connections needs a number} ;;
    --cores) shift; cores=${1:?--cores needs a list of cores} ;;
    --client-cores) shift; client_cores=${1:?--client-cores needs a list of cores} ;;
    --program) shift; program=${1:?--program needs a path} ;;
    --slow-only) load= ;;
    --no-slow) slow= ;;
    *) echo "usage: bench/serve_load.sh [--seconds S] [--rounds R] [--connections C]" \
            "[--cores LIST] [--client-cores LIST] [--program PATH] [--slow-only | --no-slow]" >&2
       exit 2 ;;
  esac
  shift
done
nginx=$(PATH=$PATH:/usr/sbin:/sbin command -v nginx || true)
for tool in wrk curl "$nginx" taskset; do
  [[ -n $tool ]] && command -v "$tool" >/dev/null ||
    { echo "bench/serve_load.sh needs wrk, curl, nginx and taskset (Debian: wrk curl nginx)" >&2
      exit 1; }
done
if [[ -z $program ]]; then
  build=${PYRELKIN_BENCH_BUILD:-build-bench}
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j "${PYRELKIN_BENCH_JOBS:-4}" --target pyrelkin >/dev/null
  program=$build/pyrelkin
fi
program=$(realpath "$program")
office=$PWD/office
ulimit -n 8192 2>/dev/null || true

work=$(mktemp -d)
chmod 755 "$work"
serve_pid= nginx_pid=
finish() {
  [[ -z $nginx_pid ]] || { kill "$nginx_pid" 2>/dev/null; wait "$nginx_pid" 2>/dev/null || :; }
  [[ -z $serve_pid ]] || { kill "$serve_pid" 2>/dev/null; wait "$serve_pid" 2>/dev/null || :; }
  rm -rf "$work"
}
trap finish EXIT

read -r serve_port nginx_port < <(/usr/bin/python3 -c '
import socket
held = [socket.socket() for _ in range(2)]
for s in held:
    s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in held))')
serve=http://127.0.0.1:$serve_port

resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }
threads_of() { awk '/^Threads:/ { print $2 }' "/proc/$1/status"; }

taskset -c "$cores" "$program" serve --office "$office" --listen "127.0.0.1:$serve_port" \
  2>"$work/serve.log" &
serve_pid=$!
for _ in $(seq 100); do
  grep -q 'serving http://' "$work/serve.log" && break
  sleep 0.1
done
grep -q 'serving http://' "$work/serve.log" ||
  { cat "$work/serve.log" >&2; echo "pyrelkin serve did not start" >&2; exit 1; }

# The answer posted for, checked against the subcommand's bytes once.
curl -sS -H 'Content-Type: application/json' --data-binary "@$office/buyer.json" \
  -o "$work/answer" "$serve/api/qualify"
"$program" qualify --office "$office" --format json "$office/buyer.json" >"$work/expected"
cmp -s "$work/answer" "$work/expected" ||
  { echo "the answer of /api/qualify differs from pyrelkin qualify --format json" >&2; exit 1; }
answer_size=$(stat -c %s "$work/answer")

echo "pyrelkin: $program, $(nproc) cores here, servers on cores $cores, wrk on $client_cores"
echo "answer of /api/qualify for office/buyer.json: $answer_size bytes"

# run NAME URL [WRK_ARGUMENT...]: wrk's figures as one row, its whole output in $work/wrk-N.
rows=()
declare -A rps
run() {
  local name=$1 url=$2 threads out=$work/wrk-${#rows[@]}
  shift 2
  threads=$(tr ',' '\n' <<<"$client_cores" | wc -l)
  taskset -c "$client_cores" wrk -t "$threads" -c "$connections" -d "${seconds}s" --latency \
    "$@" "$url" >"$out"
  local requests p50 p99 errors non2xx
  requests=$(awk '/^Requests\/sec:/ { print $2 }' "$out")
  p50=$(awk '$1 == "50%" { print $2 }' "$out")
  p99=$(awk '$1 == "99%" { print $2 }' "$out")
  errors=$(awk '/Socket errors:/ { gsub(",", ""); print $4 + $6 + $8 + $10 }' "$out")
  non2xx=$(awk '/Non-2xx or 3xx responses:/ { print $5 }' "$out")
  rps[$name]+="${rps[$name]:+ }$requests"
  rows+=("$(printf '%-34s %12s %9s %9s %7s %7s' "$round. $name" "$requests" "$p50" "$p99" \
    "${errors:-0}" "${non2xx:-0}")")
}

if [[ -n $load ]]; then
  cat >"$work/post.lua" <<LUA
-- office/buyer.json posted to /api/qualify on every request.
local file = assert(io.open("$office/buyer.json", "rb"))
wrk.method = "POST"
wrk.body = file:read("*a")
wrk.headers["Content-Type"] = "application/json"
file:close()
LUA

  # nginx: a static file of the answer's size, the settings fixed here.
  mkdir -p "$work/www" "$work/nginx"
  user=
  (($(id -u) == 0)) && user="user $(id -un) $(id -gn);"
  cat >"$work/nginx.conf" <<CONF
worker_processes 2;
$user
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
    access_log off;
    keepalive_timeout 65;
    keepalive_requests 1000000;
    sendfile on;
    tcp_nopush on;
    default_type application/x-ndjson;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    server {
        listen 127.0.0.1:$nginx_port;
        root $work/www;
    }
}
CONF
  head -c "$answer_size" /dev/zero | tr '\0' 'x' >"$work/www/answer.ndjson"
  taskset -c "$cores" "$nginx" -p "$work/nginx" -e "$work/nginx-error.log" -c "$work/nginx.conf" \
    -g 'daemon off;' &
  nginx_pid=$!
  for _ in $(seq 50); do
    curl -sf -o /dev/null "http://127.0.0.1:$nginx_port/answer.ndjson" && break
    sleep 0.1
  done

  # The page's file nearest the answer's size, for the server's own fixed body.
  page_file=$(/usr/bin/python3 - "$answer_size" "$serve" <<'PY'
import re, sys, urllib.request
size, serve = int(sys.argv[1]), sys.argv[2]
index = urllib.request.urlopen(serve + "/").read().decode("utf-8", "replace")
paths = {"/"} | {"/" + p.lstrip("./") for p in re.findall(r'(?:src|href)="([^":]+)"', index)}
sizes = {}
for path in paths:
    try:
        sizes[path] = len(urllib.request.urlopen(serve + path).read())
    except OSError:
        pass
nearest = min(sizes, key=lambda path: abs(sizes[path] - size))
print(nearest, sizes[nearest])
PY
  )
  read -r page_path page_size <<<"$page_file"
  echo "the server's fixed body: GET $page_path, $page_size bytes"
  # nginx serves a file of that size too, for the fixed body's like-for-like ratio.
  head -c "$page_size" /dev/zero | tr '\0' 'x' >"$work/www/page"

  echo "warming up (3 s each)"
  taskset -c "$client_cores" wrk -t 1 -c "$connections" -d 3s -s "$work/post.lua" \
    "$serve/api/qualify" >/dev/null
  taskset -c "$client_cores" wrk -t 1 -c "$connections" -d 3s \
    "http://127.0.0.1:$nginx_port/answer.ndjson" >/dev/null
  # Rounds of the four, one after the other, so that what else the machine does meets each.
  memory=("$(resident_kib "$serve_pid")")
  for ((round = 1; round <= rounds; round++)); do
    run "pyrelkin POST /api/qualify" "$serve/api/qualify" -s "$work/post.lua"
    run "nginx GET static ($answer_size B)" "http://127.0.0.1:$nginx_port/answer.ndjson"
    run "pyrelkin GET $page_path ($page_size B)" "$serve$page_path"
    run "nginx GET static ($page_size B)" "http://127.0.0.1:$nginx_port/page"
    memory+=("$(resident_kib "$serve_pid")")
  done

  echo
  printf '%-34s %12s %9s %9s %7s %7s\n' "$seconds s, $connections connections" requests/s p50 p99 \
    errors non-2xx
  printf '%s\n' "${rows[@]}"
  echo
  # The median of a row's rounds.
  median() { tr ' ' '\n' <<<"${rps[$1]}" | sort -g | awk '{ v[NR] = $1 }
    END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  ratio() { awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { printf "%.2f", a / b }'; }
  echo "ratios of the medians of $rounds round(s), to nginx's file of the answer's size:" \
    "POST /api/qualify $(ratio "pyrelkin POST /api/qualify" "nginx GET static ($answer_size B)")," \
    "GET $page_path" \
    "$(ratio "pyrelkin GET $page_path ($page_size B)" "nginx GET static ($answer_size B)");" \
    "GET $page_path to nginx's file of its size" \
    "$(ratio "pyrelkin GET $page_path ($page_size B)" "nginx GET static ($page_size B)")"
  echo "pyrelkin resident memory, KiB, after the warm-up and after each round: ${memory[*]}" \
    "(peak $(peak_kib "$serve_pid") KiB, $(threads_of "$serve_pid") threads)"
  kill "$nginx_pid"
  wait "$nginx_pid" || :
  nginx_pid=
fi

if [[ -n $slow ]]; then
  echo
  echo "slow clients (500 connections, a header byte every 3 s, for $seconds s):"
  /usr/bin/python3 bench/slow_clients.py --port "$serve_port" --pid "$serve_pid" \
    --body "$office/buyer.json" --connections 500 --interval 3 --seconds "$seconds" || :
fi

kill -TERM "$serve_pid"
status=0
wait "$serve_pid" || status=$?
serve_pid=
echo "pyrelkin serve ended with status $status after SIGTERM"

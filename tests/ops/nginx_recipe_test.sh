#!/usr/bin/env bash
# The README's nginx recipe in front of `pyrelkin serve`, run for real: the site file
# packaging/nginx/pyrelkin.conf, its paths and ports made the test's own and nothing else changed,
# in a foreground nginx on loopback ports with its prefix, pid and logs in a temporary folder,
# before the program on a port of its own. Without the password nginx answers 401; with it the
# figures are the bytes `pyrelkin qualify --format json` writes for the office's sample buyer.
# Both are ended by their pids, and the program's status after SIGTERM is 0.
#
#   nginx_recipe_test.sh PYRELKIN SOURCE_DIR
#
# Status 77 (skipped, for ctest) when nginx, curl or openssl is not installed.
set -euo pipefail
pyrelkin=$(realpath "$1")
source_dir=$(realpath "$2")
site=$source_dir/packaging/nginx/pyrelkin.conf
office=$source_dir/office
name=pyrelkin.office.example

nginx=$(PATH=$PATH:/usr/sbin:/sbin command -v nginx || true)
for tool in "$nginx" curl openssl; do
  [[ -n $tool ]] && command -v "$tool" >/dev/null ||
    { echo "skipped: nginx, curl and openssl are needed"; exit 77; }
done

work=$(mktemp -d)
nginx_pid= serve_pid=
finish() {
  [[ -n $nginx_pid ]] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  [[ -n $serve_pid ]] && kill "$serve_pid" 2>/dev/null && wait "$serve_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in serve.log error.log; do
    [[ -s $work/$log ]] && { echo "--- $log" >&2; tail -20 "$work/$log" >&2; }
  done
  exit 1
}

# Three loopback ports free a moment ago (held together while they are chosen).
read -r http_port https_port serve_port < <(/usr/bin/python3 -c '
import socket
held = [socket.socket() for _ in range(3)]
for s in held:
    s.bind(("127.0.0.1", 0))
print(*(s.getsockname()[1] for s in held))')

# A certificate for the office's name, and a password file as the README makes it.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
  -subj "/CN=$name" -addext "subjectAltName=DNS:$name" \
  -keyout "$work/pyrelkin.key" -out "$work/pyrelkin.pem" 2>/dev/null
password='office agent 7'
printf 'agent:%s\n' "$(openssl passwd -6 -stdin <<<"$password")" >"$work/pyrelkin.htpasswd"
chmod 644 "$work/pyrelkin.htpasswd"
chmod 755 "$work"

# The recipe's text with the test's paths and ports.
sed -e "s|listen 80;|listen 127.0.0.1:$http_port;|" \
    -e "s|listen 443 |listen 127.0.0.1:$https_port |" \
    -e "s|127\.0\.0\.1:8470|127.0.0.1:$serve_port|" \
    -e "s|/etc/ssl/certs/pyrelkin.pem|$work/pyrelkin.pem|" \
    -e "s|/etc/ssl/private/pyrelkin.key|$work/pyrelkin.key|" \
    -e "s|/etc/nginx/pyrelkin.htpasswd|$work/pyrelkin.htpasswd|" \
    "$site" >"$work/site.conf"
grep -q "127.0.0.1:$https_port ssl http2" "$work/site.conf" ||
  fail "the recipe's listen lines changed"
# What Debian's /etc/nginx/nginx.conf gives a site, reduced to the test's folder.
# Started by root, the workers would run as nobody, who cannot read the files above: they run as
# the test's user.
mkdir -p "$work/prefix"
user=
(($(id -u) == 0)) && user="user $(id -un) $(id -gn);"
cat >"$work/nginx.conf" <<CONF
worker_processes 1;
$user
pid $work/nginx.pid;
error_log $work/error.log;
events { worker_connections 64; }
http {
    access_log $work/access.log;
    client_body_temp_path $work/client_body;
    proxy_temp_path $work/proxy;
    fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi;
    scgi_temp_path $work/scgi;
    include $work/site.conf;
}
CONF
"$nginx" -p "$work/prefix" -e "$work/error.log" -c "$work/nginx.conf" -t -q ||
  fail "nginx refuses the recipe"

"$pyrelkin" serve --office "$office" --listen "127.0.0.1:$serve_port" --host-name "$name" \
  2>"$work/serve.log" &
serve_pid=$!
"$nginx" -p "$work/prefix" -e "$work/error.log" -c "$work/nginx.conf" -g 'daemon off;' &
nginx_pid=$!
for _ in $(seq 100); do
  grep -q 'serving http://' "$work/serve.log" && [[ -s $work/nginx.pid ]] && break
  kill -0 "$serve_pid" 2>/dev/null || fail "pyrelkin serve ended before it was ready"
  kill -0 "$nginx_pid" 2>/dev/null || fail "nginx ended before it was ready"
  sleep 0.1
done
grep -q 'serving http://' "$work/serve.log" || fail "pyrelkin serve never said it was ready"

# The office's name resolved to the loopback port, and the test's certificate trusted.
https=https://$name:$https_port
tls=(--resolve "$name:$https_port:127.0.0.1" --cacert "$work/pyrelkin.pem")
# status BODY_FILE CURL_ARGUMENT...: the status of one request, its body in BODY_FILE.
status() {
  local body=$1
  shift
  curl -sS --retry 20 --retry-connrefused --retry-delay 0 --max-time 10 -o "$body" \
    -w '%{http_code}' "$@"
}
post=(-H 'Content-Type: application/json' --data-binary "@$office/buyer.json")

"$pyrelkin" qualify --office "$office" --format json "$office/buyer.json" >"$work/expected"
[[ -s $work/expected ]] || fail "pyrelkin qualify wrote nothing"

# expect STATUS CURL_ARGUMENT...: the request answers STATUS, and no figure when it is refused.
expect() {
  local expected=$1 got
  shift
  got=$(status "$work/answer" "$@") || got="curl failed: $?"
  [[ $got == "$expected" ]] || fail "$*: $got, not $expected"
  if [[ $expected != 200 ]] && grep -q allowableMortgage "$work/answer"; then
    fail "$*: figures in a refusal"
  fi
}
head -c 70000 /dev/zero | tr '\0' ' ' >"$work/large.json"
expect 401 "${tls[@]}" "${post[@]}" "$https/api/qualify"
expect 401 "${tls[@]}" -u agent:wrong "${post[@]}" "$https/api/qualify"
expect 401 "${tls[@]}" "$https/api/office"
expect 301 -H "Host: $name" "http://127.0.0.1:$http_port/api/office"
expect 413 "${tls[@]}" -u "agent:$password" -H 'Content-Type: application/json' \
  --data-binary "@$work/large.json" "$https/api/qualify"
grep -q '<hr><center>nginx' "$work/answer" || fail "a body over 64 KiB reached the program"

# The figures, through TLS and the password: the subcommand's bytes.
got=$(status "$work/figures" "${tls[@]}" -u "agent:$password" -D "$work/headers" "${post[@]}" \
  "$https/api/qualify")
[[ $got == 200 ]] || fail "with the password: $got, not 200"
cmp -s "$work/figures" "$work/expected" ||
  fail "the figures through nginx differ from pyrelkin qualify --format json"
# The program's headers pass through, and nginx adds its own for TLS.
for header in 'cache-control: no-store' "content-security-policy: default-src 'self'" \
    'strict-transport-security: max-age='; do
  tr -d '\r' <"$work/headers" | grep -qi "^$header" || fail "the answer lacks $header"
done

# A name that is not the office's gets no TLS handshake at all.
if curl -sS --max-time 10 -o /dev/null --resolve "other.example:$https_port:127.0.0.1" -k \
    "https://other.example:$https_port/" 2>/dev/null; then
  fail "a name that is not the office's got an answer"
fi

kill "$nginx_pid"
wait "$nginx_pid" || true
nginx_pid=
kill -TERM "$serve_pid"
serve_status=0
wait "$serve_pid" || serve_status=$?
serve_pid=
((serve_status == 0)) || fail "pyrelkin serve ended with status $serve_status after SIGTERM"
echo "nginx recipe: 401 without the password, the figures with it, status 0 after SIGTERM"

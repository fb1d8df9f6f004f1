#!/usr/bin/env python3
"""Slow clients against `pyrelkin serve`, with an ordinary request timed meanwhile.

    slow_clients.py --port PORT --pid PID --body FILE [--connections 500] [--interval 3]
                    [--seconds 30]

Opens CONNECTIONS connections to 127.0.0.1:PORT, each sending a request's header one byte
every INTERVAL seconds and never finishing it; those the server closed are opened again at
each round, so the number trying stays the same. Every half second meanwhile an ordinary
request (POST /api/qualify with FILE, a fresh connection) is timed, and the server's resident
memory (PID) is read from /proc. Prints the figures; status 1 when an ordinary request failed.
Only the Python standard library.
"""
import argparse
import http.client
import selectors
import socket
import statistics
import sys
import time

HEADER = b"GET /api/office HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: slow" + b"w" * 4000


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


class SlowClient:
    """One connection that has sent `sent` bytes of HEADER."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.sock.setblocking(False)
        self.sent = 0

    def send_byte(self):
        self.sock.send(HEADER[self.sent % len(HEADER) : self.sent % len(HEADER) + 1])
        self.sent += 1


def ordinary_request(port, body):
    start = time.monotonic()
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        connection.request("POST", "/api/qualify", body, {"Content-Type": "application/json"})
        answer = connection.getresponse()
        answer.read()
        status = answer.status
    finally:
        connection.close()
    return status, (time.monotonic() - start) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--body", required=True)
    parser.add_argument("--connections", type=int, default=500)
    parser.add_argument("--interval", type=float, default=3.0)
    parser.add_argument("--seconds", type=float, default=30.0)
    arguments = parser.parse_args()
    with open(arguments.body, "rb") as file:
        body = file.read()

    memory = [resident_kib(arguments.pid)]
    selector = selectors.DefaultSelector()
    clients = {}
    refused = 0

    def open_one():
        nonlocal refused
        try:
            client = SlowClient(arguments.port)
        except OSError:
            refused += 1
            return
        clients[client.sock.fileno()] = client
        selector.register(client.sock, selectors.EVENT_READ, client)

    def close_one(client):
        selector.unregister(client.sock)
        del clients[client.sock.fileno()]
        client.sock.close()

    for _ in range(arguments.connections):
        open_one()
    opened_at_start = len(clients)
    closed_by_server = 0
    latencies, failures = [], []
    end = time.monotonic() + arguments.seconds
    next_byte = time.monotonic()
    next_request = time.monotonic() + 0.5
    while time.monotonic() < end:
        now = time.monotonic()
        if now >= next_byte:
            for client in list(clients.values()):
                try:
                    client.send_byte()
                except OSError:
                    close_one(client)
                    closed_by_server += 1
            # Those the server closed are opened again, once a round.
            while len(clients) < arguments.connections:
                before = len(clients)
                open_one()
                if len(clients) == before:
                    break
            next_byte = now + arguments.interval
        if now >= next_request:
            try:
                status, milliseconds = ordinary_request(arguments.port, body)
                latencies.append(milliseconds)
                if status != 200:
                    failures.append(f"status {status}")
            except OSError as error:
                failures.append(str(error))
            memory.append(resident_kib(arguments.pid))
            next_request = now + 0.5
        # A connection the server ended reads as readable (its end or an answer such as 408).
        for key, _ in selector.select(timeout=0.05):
            client = key.data
            try:
                if not client.sock.recv(4096):
                    close_one(client)
                    closed_by_server += 1
            except OSError:
                close_one(client)
                closed_by_server += 1
    still_open = len(clients)
    for client in list(clients.values()):
        close_one(client)
    time.sleep(1)
    memory.append(resident_kib(arguments.pid))

    latencies.sort()
    print(f"slow connections: {arguments.connections} trying, {opened_at_start} opened at once, "
          f"{still_open} open at the end, {closed_by_server} closed by the server, "
          f"{refused} connects refused")
    if not latencies:
        print(f"ordinary requests: none answered, {len(failures)} failed")
    else:
        p99 = latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))]
        print(f"ordinary requests: {len(latencies)} answered, median "
              f"{statistics.median(latencies):.1f} ms, 99th percentile {p99:.1f} ms, "
              f"slowest {latencies[-1]:.1f} ms, {len(failures)} failed")
    for failure in failures[:5]:
        print(f"  failed: {failure}")
    print(f"server resident memory: {memory[0]} KiB before, {max(memory)} KiB at most, "
          f"{memory[-1]} KiB after")
    return 1 if failures or not latencies else 0


if __name__ == "__main__":
    sys.exit(main())

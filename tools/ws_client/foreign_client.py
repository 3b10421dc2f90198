#!/usr/bin/env python3
"""Drives a WebSocket demo server with the Debian 'websockets' client: call, failed call,
event, foreign Origin refused; the server exits 0 only when its port is free after it stopped.

Usage: foreign_client.py SERVER [SERVER ARGUMENTS...]"""
import asyncio
import json
import subprocess
import sys

try:
    import websockets
except ImportError:
    print("python3-websockets is not installed (scripts/setup installs it)")
    sys.exit(77)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


async def recv_json(ws):
    return json.loads(await asyncio.wait_for(ws.recv(), timeout=5))


async def session(port):
    uri = f"ws://127.0.0.1:{port}/"
    async with websockets.connect(uri) as ws:
        hello = await recv_json(ws)
        if hello.get("type") != "hello" or not hello.get("clientID"):
            fail(f"no hello: {hello}")
        await ws.send(json.dumps({"type": "subscribe", "target": "A1$VORMX$changed"}))

        await ws.send(json.dumps({"type": "call", "id": 1, "namespace": "demo", "object": "A1",
                                  "function": "add", "args": {"a": 2, "b": 40}}))
        answer = await recv_json(ws)
        if answer != {"type": "result", "id": 1, "ok": True, "result": {"sum": 42}}:
            fail(f"add: {answer}")

        await ws.send(json.dumps({"type": "call", "id": "two", "namespace": "demo", "object": "A1",
                                  "function": "nope"}))
        answer = await recv_json(ws)
        if answer.get("id") != "two" or answer.get("ok") is not False or \
                answer.get("error") != "[Vormx - RemoteObjectImpl::Call] Remote Function nope not found!":
            fail(f"unknown function: {answer}")

        await ws.send(json.dumps({"type": "call", "id": 3, "namespace": "demo", "object": "A1",
                                  "function": "publish", "args": {"level": 5}}))
        event = await recv_json(ws)
        if event.get("type") != "event" or event.get("event") != "VormxRemoteEvent" or \
                event.get("target") != "A1$VORMX$changed" or \
                json.loads(event["params"]["eventData"]) != {"data": {"level": 5}}:
            fail(f"event: {event}")
        answer = await recv_json(ws)
        if answer.get("id") != 3 or answer.get("result") is not True:
            fail(f"publish: {answer}")

    try:
        async with websockets.connect(uri, origin="http://evil.example"):
            fail("a foreign Origin was accepted")
    except websockets.exceptions.InvalidStatusCode as refused:
        if refused.status_code != 403:
            fail(f"foreign Origin answered {refused.status_code}")


def main():
    server = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline().split()
        if len(line) != 2 or line[0] != "port":
            fail(f"server did not report a port: {line}")
        port = int(line[1])
        if not 50000 <= port <= 51000:
            fail(f"port {port} is outside the range")
        asyncio.run(session(port))
    finally:
        server.stdin.close()
        code = server.wait(timeout=10)
    if code != 0:
        fail(f"server exited with {code}")
    print("ok")


if __name__ == "__main__":
    main()

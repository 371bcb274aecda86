"""QEMU's control connection."""

import json
import socket


class Qmp:
    def __init__(self, connection: socket.socket, timeout: float):
        connection.settimeout(timeout)
        self._connection = connection
        self._replies = connection.makefile("r", encoding="utf-8")
        self._receive()  # The greeting.
        self.run("qmp_capabilities")

    def run(self, command: str, **arguments):
        """Underscores in the arguments' names stand for hyphens."""
        named = {name.replace("_", "-"): value for name, value in arguments.items()}
        self._connection.sendall(json.dumps({"execute": command, "arguments": named}).encode())
        while "event" in (reply := self._receive()):
            pass
        if "error" in reply:
            raise RuntimeError(f"QEMU refused {command}: {reply['error']['desc']}")
        return reply["return"]

    def close(self) -> None:
        self._replies.close()
        self._connection.close()

    def _receive(self) -> dict:
        line = self._replies.readline()
        if not line:
            raise ConnectionError("QEMU has ended")
        return json.loads(line)

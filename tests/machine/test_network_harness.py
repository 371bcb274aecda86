"""The test network itself, and how the board's network devices meet it: the servers answer as the update's tests
expect, the PPPoE machine answers a discovery, and the board connects its network devices only while the firmware's
network stack is enabled."""

import re
import socket
import struct
import time
import uuid

import pytest

from harness import network as net
from harness.network import PppoePeer, TestNetwork

NETWORK_STACK = uuid.UUID("D1405D16-7AFC-4695-BB12-41459D3695A2")
SETUP = uuid.UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
NETWORK_ROMS = 430  # The byte of "Setup" that must let network devices start their UEFI drivers.
UEFI_FIRST = 6

LEASE_SCRIPT = """#!/bin/busybox sh
[ "$1" = bound ] && echo "lease ip=$ip subnet=$subnet router=$router dns=$dns"
exit 0
"""


def lease_of(host, folder) -> str:
    script = folder / "lease.sh"
    script.write_text(LEASE_SCRIPT)
    script.chmod(0o755)
    result = host.run("busybox", "udhcpc", "-i", "eth0", "-f", "-q", "-n", "-t", "10", "-T", "1", "-s", str(script))
    return result.stdout


def test_the_name_and_dhcp_server_answer_as_the_update_expects(tmp_path):
    with TestNetwork(tmp_path) as network:
        host = network.add_host()
        lease = lease_of(host, tmp_path)
        expected = rf"lease ip=(192\.0\.2\.1\d\d) subnet={net.NETMASK} router={net.SERVER} dns={net.SERVER}"
        found = re.search(expected, lease)
        assert found, lease
        assert network.wait_for_lease() == found[1]
        host.ip("address", "add", f"{found[1]}/{net.PREFIX_LENGTH}", "dev", "eth0")
        host.ip("route", "add", "default", "via", net.SERVER)

        for server in (net.SERVER, net.PUBLIC_NAME_SERVER):
            for host_name in net.update_hosts():
                answer = host.run("busybox", "nslookup", host_name, server, timeout=20).stdout
                assert f"Address: {net.SERVER}" in answer, answer


def test_a_silent_name_server_never_answers_and_fixed_addresses_get_no_lease(tmp_path):
    with TestNetwork(tmp_path, dhcp=False, name_server="silent") as network:
        host = network.add_host("192.0.2.50")
        started = time.monotonic()
        result = host.run("busybox", "nslookup", net.update_hosts()[0], net.PUBLIC_NAME_SERVER, timeout=60)
        assert result.returncode != 0 and time.monotonic() - started < 60
        assert "dropped a query" in (network.folder / "silent.out").read_text()
        assert "lease" not in lease_of(host, tmp_path) and network.leases() == []


@pytest.mark.parametrize(
    "web_server, fetched",
    [("files", b"index\n"), ("not found", b""), ("closes early", b"ind"), ("closes early in archives", b"index\n")],
)
def test_the_web_server_logs_each_get(tmp_path, web_server, fetched):
    served = tmp_path / "served"
    (served / "pub").mkdir(parents=True)
    (served / "pub" / "file.idx").write_bytes(b"index\n")
    with TestNetwork(tmp_path, served=served, web_server=web_server) as network:
        host = network.add_host("192.0.2.50")
        result = host.run("busybox", "wget", "-q", "-O", "-", f"http://{net.SERVER}/pub/file.idx", timeout=30)
        assert result.stdout.encode() == fetched
        network.wait_for_request("GET /pub/file.idx HTTP/1.1")


DISCOVERY = b"\x88\x63"
SESSION = b"\x88\x64"
PADI, PADO, PADR, PADS, PADT = 0x09, 0x07, 0x19, 0x65, 0xA7
SERVICE_NAME_TAG, HOST_UNIQ_TAG, AC_COOKIE_TAG = 0x0101, 0x0103, 0x0104
LCP, CONFIGURE_REQUEST, AUTHENTICATION_OPTION = 0xC021, 1, 3
AUTHENTICATION = {"pap": b"\xc0\x23", "chap": b"\xc2\x23\x05"}  # CHAP with MD5.
CLIENT = bytes.fromhex("525400123456")


def tag(kind: int, value: bytes) -> bytes:
    return struct.pack(">HH", kind, len(value)) + value


def tags_of(frame: bytes) -> dict[int, bytes]:
    tags, body = {}, frame[20 : 20 + struct.unpack(">H", frame[18:20])[0]]
    while len(body) >= 4:
        kind, length = struct.unpack(">HH", body[:4])
        tags.setdefault(kind, body[4 : 4 + length])
        body = body[4 + length :]
    return tags


def discovery(destination: bytes, code: int, session: int, tags: bytes) -> bytes:
    return destination + CLIENT + DISCOVERY + struct.pack(">BBHH", 0x11, code, session, len(tags)) + tags


class BoardEnd:
    """The board's end of the PPPoE machine's cable, driven by the test."""

    def __init__(self, peer: PppoePeer):
        self.peer = peer
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        self.socket.bind(str(peer.board_end))
        self.socket.settimeout(1)

    def exchange(self, frame: bytes, answered, limit: float = net.WAIT_LIMIT) -> bytes:
        """Sends `frame` each second until a frame that `answered` accepts comes back."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            self.socket.sendto(frame, str(self.peer.peer_end))
            try:
                while not answered(answer := self.socket.recv(2048)):
                    pass
                return answer
            except TimeoutError:
                pass
        raise AssertionError(f"no answer in {limit:g} s:\n{self.peer.serial[-3000:]}")

    def receive(self, accepted, limit: float = net.WAIT_LIMIT) -> bytes:
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            try:
                if accepted(frame := self.socket.recv(2048)):
                    return frame
            except TimeoutError:
                pass
        raise AssertionError(f"nothing in {limit:g} s:\n{self.peer.serial[-3000:]}")


@pytest.mark.parametrize("auth", ["pap", "chap"])
def test_the_pppoe_machine_opens_a_session_that_asks_for_the_chosen_authentication(tmp_path, auth):
    with TestNetwork(tmp_path) as network, PppoePeer(network, "user", "secret", auth) as peer:
        board = BoardEnd(peer)
        host_uniq = tag(HOST_UNIQ_TAG, b"test")
        request = tag(SERVICE_NAME_TAG, net.SERVICE_NAME.encode()) + host_uniq
        offer = board.exchange(
            discovery(b"\xff" * 6, PADI, 0, request), lambda f: f[12:14] == DISCOVERY and f[15] == PADO
        )
        server = offer[6:12]
        assert offer[:6] == CLIENT and server == bytes.fromhex(PppoePeer.BOARD_SIDE_MAC.replace(":", ""))
        offered = tags_of(offer)
        assert offered[SERVICE_NAME_TAG] == b"BIOS" and offered[HOST_UNIQ_TAG] == b"test"

        cookie = tag(AC_COOKIE_TAG, offered[AC_COOKIE_TAG]) if AC_COOKIE_TAG in offered else b""
        confirmation = board.exchange(
            discovery(server, PADR, 0, request + cookie), lambda f: f[12:14] == DISCOVERY and f[15] == PADS
        )
        session = struct.unpack(">H", confirmation[16:18])[0]
        assert session != 0

        # The server's pppd opens with its LCP request, which names the authentication that it requires.
        def lcp_request(frame):
            is_lcp = frame[12:14] == SESSION and frame[20:22] == struct.pack(">H", LCP)
            return is_lcp and frame[22] == CONFIGURE_REQUEST

        lcp = board.receive(lcp_request)
        options = lcp[26 : 22 + struct.unpack(">H", lcp[24:26])[0]]
        wanted = bytes([AUTHENTICATION_OPTION, 2 + len(AUTHENTICATION[auth])]) + AUTHENTICATION[auth]
        assert wanted in options, options.hex()
        board.socket.sendto(discovery(server, PADT, session, b""), str(peer.peer_end))
        board.socket.close()


def network_counts(machine) -> dict[str, int]:
    machine.power_on()
    machine.wait_for_trace(r"network probe: done")
    counts = dict(re.findall(r"network probe: (\w+)=(\d+)", machine.trace))
    machine.power_off()
    return {name: int(count) for name, count in counts.items()}


def test_the_network_devices_stay_unconnected_until_the_stack_is_enabled(machine):
    machine.add_driver("network_probe")
    assert network_counts(machine)["SNP"] == 0
    assert "a network controller stays unconnected" in machine.trace
    assert machine.variable("NetworkStackVar", NETWORK_STACK) == bytes(8)

    setup = bytearray(machine.variable("Setup", SETUP))
    assert setup[NETWORK_ROMS] == UEFI_FIRST
    machine.set_variable("NetworkStackVar", bytes([1]) + bytes(7), NETWORK_STACK)
    counts = network_counts(machine)
    assert all(counts[name] == 1 for name in ("SNP", "MNP", "ARP", "IP4", "UDP4", "DHCP4", "TCP4")), counts
    # The stack above learns the MTU of a PPPoE session, which the device's frames can carry.
    assert re.search(r"network probe: device MTU=1492", machine.trace)

    setup[NETWORK_ROMS] = 0
    machine.set_variable("Setup", bytes(setup), SETUP)
    assert network_counts(machine)["SNP"] == 0

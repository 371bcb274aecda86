"""The test network: a network namespace of the test's own, with a DHCP and name server, a web server and, for PPPoE,
a second machine that runs the PPPoE server.

    with TestNetwork(tmp_path, served=folder) as network:
        network.attach(machine)  # The board's network device, on a tap in the namespace.
        machine.power_on()
        network.wait_for_request("GET /pub/... HTTP/1.1")

The namespace has no link to the host's network, and neither has the PPPoE machine, so no packet leaves them. In the
namespace one address, SERVER, is the router, the name server and the web server; the name server also answers at
PUBLIC_NAME_SERVER, which the update asks in DHCP mode. Every wait is bounded.
"""

import ctypes
import itertools
import os
import re
import signal
import subprocess
import sys
import time
from collections.abc import Callable
from pathlib import Path

from harness import images, linux

SERVER = "192.0.2.1"
PREFIX_LENGTH = 24
NETMASK = "255.255.255.0"
LEASE_RANGE = ("192.0.2.100", "192.0.2.150")
PUBLIC_NAME_SERVER = "8.8.8.8"
PEER_ADDRESS = "192.0.2.2"  # The PPPoE machine's side of the namespace.
PPP_SERVER = "198.51.100.1"
PPP_CLIENTS = "198.51.100.0/24"
PPP_FIRST_CLIENT = "198.51.100.10"
SERVICE_NAME = "BIOS"

WAIT_LIMIT = 60.0
PEER_BOOT_LIMIT = 300.0  # The processor is emulated.
POLL_INTERVAL = 0.05

_names = itertools.count()


def update_hosts() -> list[str]:
    """The update servers' host names, as the build set them."""
    header = (images.BUILD_DIR / "generated" / "update" / "net" / "server_hosts.h").read_text()
    return re.findall(r'constexpr char \w+\[\] = "([^"]+)";', header)


def wait_until(condition: Callable, what: str, limit: float = WAIT_LIMIT):
    """Returns the condition's first true result."""
    deadline = time.monotonic() + limit
    while not (result := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"{limit:g} s passed without {what}")
        time.sleep(POLL_INTERVAL)
    return result


def _end_with_parent() -> None:
    set_parent_death_signal = 1
    ctypes.CDLL(None).prctl(set_parent_death_signal, signal.SIGKILL)


def _run(*command: str) -> str:
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


class Namespace:
    """A network namespace, deleted with its devices when it is closed."""

    def __init__(self, name: str):
        self.name = name
        _run("ip", "netns", "add", name)
        self.ip("link", "set", "lo", "up")

    def ip(self, *arguments: str) -> str:
        return _run("ip", "-n", self.name, *arguments)

    def command(self, *command: str) -> list[str]:
        """`command` as run inside the namespace."""
        return ["ip", "netns", "exec", self.name, *command]

    def run(self, *command: str, timeout: float = WAIT_LIMIT) -> subprocess.CompletedProcess:
        return subprocess.run(self.command(*command), capture_output=True, text=True, timeout=timeout)

    def close(self) -> None:
        subprocess.run(["ip", "netns", "delete", self.name], capture_output=True)


class Service:
    """A program that the test network started, and stops again, by its own process."""

    def __init__(self, command: list[str], log: Path):
        self.log = log
        with log.open("ab") as output:
            self._process = subprocess.Popen(
                command, stdin=subprocess.DEVNULL, stdout=output, stderr=output, preexec_fn=_end_with_parent
            )

    def running(self) -> bool:
        return self._process.poll() is None

    def stop(self) -> None:
        if self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()


WEB_SERVERS = ("files", "not found", "closes early", "closes early in archives")
ARCHIVE_SUFFIX = ".zip"


class TestNetwork:
    """The namespace and its servers.

    served: the folder that the web server serves at its root.
    dhcp: False leaves the board to fixed addresses.
    name_server: "answers", or "silent": the name server's addresses take queries and never answer.
    web_server: "files", "not found" (every request gets 404), "closes early" (a file is cut off halfway) or "closes
        early in archives" (only ZIP files are cut off).
    """

    __test__ = False  # Not a class of tests, whatever its name says.

    def __init__(
        self,
        folder: Path,
        served: Path | None = None,
        dhcp: bool = True,
        name_server: str = "answers",
        web_server: str = "files",
    ):
        assert name_server in ("answers", "silent") and web_server in WEB_SERVERS
        self.folder = folder / "network"
        self.folder.mkdir(exist_ok=True)
        self.served = served or self.folder / "served"
        self.served.mkdir(exist_ok=True)
        self.dhcp = dhcp
        self.name_server = name_server
        self.web_server = web_server
        self.access_log = self.folder / "access.log"
        self.name_server_log = self.folder / "dnsmasq.log"
        self.namespace: Namespace | None = None
        self._services: list[Service] = []
        self._taps = itertools.count()
        self._hosts: list[Namespace] = []

    def __enter__(self) -> "TestNetwork":
        self.start()
        return self

    def __exit__(self, *exception) -> None:
        self.stop()

    def start(self) -> None:
        self.namespace = Namespace(f"vboard-{os.getpid()}-{next(_names)}")
        try:
            self.namespace.ip("link", "add", "lan", "type", "bridge")
            self.namespace.ip("address", "add", f"{SERVER}/{PREFIX_LENGTH}", "dev", "lan")
            self.namespace.ip("link", "set", "lan", "up")
            self.namespace.ip("address", "add", f"{PUBLIC_NAME_SERVER}/32", "dev", "lo")
            self._start_name_server()
            self._start_web_server()
        except BaseException:
            self.stop()
            raise

    def stop(self) -> None:
        for service in reversed(self._services):
            service.stop()
        self._services.clear()
        for host in self._hosts:
            host.close()
        self._hosts.clear()
        if self.namespace:
            self.namespace.close()
            self.namespace = None

    def add_tap(self) -> str:
        """A new tap device on the namespace's network, for a QEMU that runs in the namespace."""
        tap = f"tap{next(self._taps)}"
        self.namespace.ip("tuntap", "add", "dev", tap, "mode", "tap")
        self.namespace.ip("link", "set", tap, "master", "lan", "up")
        return tap

    def add_host(self, address: str | None = None) -> Namespace:
        """Another computer on the namespace's network: a namespace of its own whose device "eth0" is plugged in, at
        `address` with SERVER as its router, or with no address yet."""
        number = next(self._taps)
        host = Namespace(f"{self.namespace.name}-host{number}")
        self._hosts.append(host)
        port = f"host{number}"
        inside = ("netns", self.namespace.name)
        _run("ip", "link", "add", "eth0", "netns", host.name, "type", "veth", "peer", port, *inside)
        self.namespace.ip("link", "set", port, "master", "lan", "up")
        host.ip("link", "set", "eth0", "up")
        if address:
            host.ip("address", "add", f"{address}/{PREFIX_LENGTH}", "dev", "eth0")
            host.ip("route", "add", "default", "via", SERVER)
        return host

    def attach(self, machine) -> None:
        """Puts the board's network device on the namespace's network: its QEMU then runs in the namespace."""
        from tools import qemu

        machine.network_options = qemu.tap_network(self.add_tap())
        machine.command_prefix = self.namespace.command()

    # What the servers saw.

    def requests(self) -> list[str]:
        """The request lines that reached the web server, such as "GET /index.idx HTTP/1.1"."""
        text = self.access_log.read_text() if self.access_log.exists() else ""
        return re.findall(r'"([A-Z]+ \S+ HTTP/[\d.]+)"', text)

    def wait_for_request(self, line: str, limit: float = WAIT_LIMIT) -> None:
        wait_until(lambda: line in self.requests(), f"the request {line!r}", limit)

    def leases(self) -> list[str]:
        """The addresses that the DHCP server has handed out."""
        text = self.name_server_log.read_text() if self.name_server_log.exists() else ""
        return re.findall(r"DHCPACK\(\w+\) (\S+)", text)

    def wait_for_lease(self, limit: float = WAIT_LIMIT) -> str:
        return wait_until(lambda: self.leases()[:1], "a DHCP lease", limit)[0]

    # The servers.

    def _start(self, name: str, command: list[str]) -> Service:
        service = Service(self.namespace.command(*command), self.folder / f"{name}.out")
        self._services.append(service)
        return service

    def _wait_for_log(self, service: Service, log: Path, pattern: str, what: str) -> None:
        def started():
            assert service.running(), f"{what} ended: {service.log.read_text(errors='replace')[-2000:]}"
            return log.exists() and re.search(pattern, log.read_text(errors="replace"))

        wait_until(started, f"{what} starting")

    def _start_name_server(self) -> None:
        options = [
            "--keep-in-foreground",
            "--conf-file=/dev/null",
            "--no-resolv",
            "--no-hosts",
            "--bind-interfaces",
            f"--listen-address={SERVER}",
            f"--listen-address={PUBLIC_NAME_SERVER}",
            "--user=root",
            "--pid-file=",
            "--log-queries",
            "--log-dhcp",
            f"--log-facility={self.name_server_log}",
            f"--dhcp-leasefile={self.folder / 'leases'}",
            *(f"--host-record={host},{SERVER}" for host in update_hosts()),
            "--local=/example/",  # Other names of the domain do not exist; there is nobody to ask.
        ]
        if self.name_server == "silent":
            options.append("--port=0")
        if self.dhcp:
            options += [
                f"--dhcp-range={LEASE_RANGE[0]},{LEASE_RANGE[1]},{NETMASK},1h",
                f"--dhcp-option=option:router,{SERVER}",
                f"--dhcp-option=option:dns-server,{SERVER}",
                "--dhcp-authoritative",
            ]
        service = self._start("dnsmasq", ["dnsmasq", *options])
        self._wait_for_log(service, self.name_server_log, r"started, version", "the name server")
        if self.name_server == "silent":
            script = str(Path(__file__).with_name("silent_name_server.py"))
            sink = self._start("silent", [sys.executable, script, SERVER, PUBLIC_NAME_SERVER])
            self._wait_for_log(sink, sink.log, r"listening", "the silent name server")

    def _start_web_server(self) -> None:
        if self.web_server.startswith("closes early"):
            script = str(Path(__file__).with_name("early_close_server.py"))
            command = [sys.executable, script, SERVER, str(self.served), str(self.access_log)]
            if self.web_server == "closes early in archives":
                command.append(ARCHIVE_SUFFIX)
            service = self._start("web", command)
            self._wait_for_log(service, service.log, r"listening", "the web server")
            return
        temporary = self.folder / "nginx"
        temporary.mkdir(exist_ok=True)
        error_log = self.folder / "nginx-error.log"
        answer = "return 404;" if self.web_server == "not found" else ""
        config = self.folder / "nginx.conf"
        config.write_text(f"""
user root;
daemon off;
worker_processes 1;
pid {self.folder / 'nginx.pid'};
error_log {error_log} notice;
events {{ worker_connections 64; }}
http {{
    access_log {self.access_log};
    client_body_temp_path {temporary}/body;
    proxy_temp_path {temporary}/proxy;
    fastcgi_temp_path {temporary}/fastcgi;
    uwsgi_temp_path {temporary}/uwsgi;
    scgi_temp_path {temporary}/scgi;
    default_type application/octet-stream;
    gzip off;
    server {{
        listen {SERVER}:80;
        root {self.served};
        location / {{ {answer} }}
    }}
}}
""")
        service = self._start("nginx", ["nginx", "-p", str(temporary), "-e", str(error_log), "-c", str(config)])
        self._wait_for_log(service, error_log, r"start worker process", "the web server")


class PppoePeer:
    """A second machine that runs the PPPoE server, linked to the board by a cable of its own and to the test network
    by a tap. It forwards IPv4 between its PPP clients and the namespace.

    auth: "pap" or "chap"; the one account that the server accepts is `account` with `password`.
    """

    BOARD_SIDE_MAC = "52:54:00:50:50:01"
    NAMESPACE_SIDE_MAC = "52:54:00:50:50:02"

    def __init__(self, network: TestNetwork, account: str, password: str, auth: str = "pap"):
        assert auth in ("pap", "chap")
        self.network = network
        self.account = account
        self.password = password
        self.auth = auth
        self.folder = network.folder / "pppoe"
        self.folder.mkdir(exist_ok=True)
        self.serial_log = self.folder / "serial.log"
        # The cable: each end is a socket that its machine binds.
        self.board_end = self.folder / "board.sock"
        self.peer_end = self.folder / "peer.sock"
        self._service: Service | None = None

    def __enter__(self) -> "PppoePeer":
        self.start()
        return self

    def __exit__(self, *exception) -> None:
        self.stop()

    def start(self) -> None:
        from tools import qemu

        for end in (self.board_end, self.peer_end):
            end.unlink(missing_ok=True)
        self.serial_log.write_bytes(b"")
        initrd = self.folder / "initrd.img"
        initrd.write_bytes(self._initial_file_system())
        tap = self.network.add_tap()
        command = [
            "qemu-system-x86_64",
            "-nodefaults",
            *("-machine", "q35"),
            *("-m", "256"),
            *("-display", "none"),
            *("-kernel", str(linux.KERNEL_DIR / "vmlinuz")),
            *("-initrd", str(initrd)),
            *("-append", "console=ttyS0 quiet panic=-1"),
            "-no-reboot",
            *("-chardev", f"file,id=serial,path={qemu.escaped(self.serial_log)}", "-serial", "chardev:serial"),
            *qemu.socket_link(self.peer_end, self.board_end, "board"),
            *("-device", f"e1000,netdev=board,mac={self.BOARD_SIDE_MAC}"),
            *qemu.tap_network(tap, "lan"),
            *("-device", f"e1000,netdev=lan,mac={self.NAMESPACE_SIDE_MAC}"),
        ]
        self._service = self.network._start("pppoe-peer", command)
        self.network.namespace.ip("route", "add", PPP_CLIENTS, "via", PEER_ADDRESS)
        self.wait_for_serial(r"\[pppoe server started\]", PEER_BOOT_LIMIT)

    def stop(self) -> None:
        if self._service:
            self._service.stop()
            self._service = None

    def attach(self, machine) -> None:
        """Plugs the board's network device into this machine's cable."""
        from tools import qemu

        machine.network_options = qemu.socket_link(self.board_end, self.peer_end)

    @property
    def serial(self) -> str:
        return self.serial_log.read_text(errors="replace")

    def wait_for_serial(self, pattern: str, limit: float = WAIT_LIMIT) -> re.Match:
        def found():
            assert self._service and self._service.running(), f"the PPPoE machine went off:\n{self.serial[-3000:]}"
            return re.search(pattern, self.serial)

        return wait_until(found, f"{pattern!r} from the PPPoE machine", limit)

    def _initial_file_system(self) -> bytes:
        files: dict[str, bytes] = {
            "bin/busybox": linux.BUSYBOX.read_bytes(),
            "init": self._init_script().encode(),
            "etc/ppp/options": b"",
            "etc/ppp/server-options": self._server_options().encode(),
            f"etc/ppp/{self.auth}-secrets": f'"{self.account}" * "{self.password}" *\n'.encode(),
        }
        for module in _PEER_MODULES:
            files[f"{module}.ko"] = (linux.KERNEL_DIR / f"{module}.ko").read_bytes()
        for program in _PEER_PROGRAMS:
            for path in [program, *_libraries_of(program)]:
                files[path.lstrip("/")] = Path(path).read_bytes()
        folders = {"bin", "dev", "proc", "sys", "run", "tmp", "var", "var/run", "etc", "etc/ppp"}
        for name in files:
            parts = Path(name).parts[:-1]
            folders.update("/".join(parts[: depth + 1]) for depth in range(len(parts)))
        return linux.initial_file_system(files, sorted(folders, key=lambda folder: (folder.count("/"), folder)))

    def _server_options(self) -> str:
        return "\n".join(
            [
                f"require-{self.auth}",
                f"ms-dns {SERVER}",
                "mtu 1492",
                "mru 1492",
                "nodefaultroute",
                "noccp",
                "lcp-echo-interval 0",
                "debug",
                "logfile /dev/console",
                "",
            ]
        )

    def _init_script(self) -> str:
        modules = "\n".join(f"insmod /{module}.ko" for module in _PEER_MODULES)
        return f"""#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
mkdir -p /dev/pts
mount -t devpts devpts /dev/pts
{modules}
for device in /sys/class/net/*; do
  case $(cat $device/address) in
    {self.BOARD_SIDE_MAC}) board=${{device##*/}} ;;
    {self.NAMESPACE_SIDE_MAC}) lan=${{device##*/}} ;;
  esac
done
ip link set lo up
ip link set $board up
ip link set $lan up
ip address add {PEER_ADDRESS}/{PREFIX_LENGTH} dev $lan
# As an access provider's, its routes reach beyond the update server: a name server asked at the public address too.
ip route add default via {SERVER} dev $lan
echo 1 > /proc/sys/net/ipv4/ip_forward
pppoe-server -I $board -S {SERVICE_NAME} -C peer -L {PPP_SERVER} -R {PPP_FIRST_CLIENT} -N 4 \\
  -O /etc/ppp/server-options
echo "[pppoe server started]"
while true; do sleep 3600; done
"""


_PEER_MODULES = ["e1000", "slhc", "ppp_generic", "ppp_async"]
# The server starts a pppd for each session, which carries the session's frames through a pppoe on a terminal.
_PEER_PROGRAMS = ["/usr/sbin/pppoe-server", "/usr/sbin/pppd", "/usr/sbin/pppoe"]


def _libraries_of(program: str) -> list[str]:
    """The shared libraries that a program of this machine loads, by the paths it asks for, and the loader."""
    listing = _run("ldd", program)
    return re.findall(r"(?m)^\s*(?:\S+ => )?(/\S+) \(0x", listing)


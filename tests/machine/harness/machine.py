"""One virtual board: prepared while it is off, then operated and watched as a user would.

Every wait is for a condition. Its limit is generous, because it only decides how soon a hang is reported.
"""

import ctypes
import fcntl
import functools
import hashlib
import re
import shutil
import signal
import socket
import struct
import subprocess
import time
import uuid
from collections.abc import Callable
from dataclasses import dataclass
from pathlib import Path

from PIL import Image

from harness import images, keyboard
from harness.boot_options import LoadOption
from harness.disks import Disk, Files
from harness.logs import Log, describe_exception
from harness.qmp import Qmp
from harness.screen_text import ConsoleFont
from tools import qemu
from tools.firmware_file import driver_file
from tools.flash import FlashImage
from tools.variable_store import GLOBAL_VARIABLE, VariableStore

WAIT_LIMIT = 180.0
POLL_INTERVAL = 0.02
SCREEN_POLL_INTERVAL = 0.25
KEY_HOLD_MILLISECONDS = 40
TABLET_RANGE = 0x7FFF
LOG_TAIL = 3000

# A test driver starts no sooner than the boot manager's own, so that all the firmware's services are there.
BOOT_MANAGER_PROTOCOL = uuid.UUID("665E3FF6-46CC-11D4-9A38-0090273FC14D")

# What the driver flash_boot reads, and the capsule that it leaves in memory: a UEFI capsule header and the update file.
FLASH_BOOT_ITEMS = "opt/virtual-board/"
UPDATE_CAPSULE = uuid.UUID("0A77A6AA-6371-55A2-A9A3-8E4E314E45F6")
CAPSULE_HEADER = struct.Struct("<16sIII")  # The GUID, the header's size, flags, the whole capsule's size.


class MachineError(AssertionError):
    """The board crashed, hung or went off unexpectedly."""


@dataclass
class Boot:
    """What the boot probe saw when it was started."""

    file: str
    partition: uuid.UUID | None
    current: int | None
    options: bytes


def _end_with_parent() -> None:
    set_parent_death_signal = 1
    ctypes.CDLL(None).prctl(set_parent_death_signal, signal.SIGKILL)


class Machine:
    def __init__(self, folder: Path, name: str):
        self.folder = folder
        self.name = name
        self.code_flash = folder / "code.fd"
        self.variable_flash = folder / "vars.fd"
        self.code_flash_read_only = False
        self.extra_options: list[str] = []
        # The back end of the network device, and what QEMU is started under: harness/network.py sets both.
        self.network_options: list[str] = qemu.restricted_network()
        self.command_prefix: list[str] = []
        self.started_at = 0.0
        self._trace = Log(folder / "trace.log")
        self._serial = Log(folder / "serial.log")
        self._sata_disks: list[Disk | None] = []
        self._usb_drives: list[Disk | None] = []
        self._changed_flash: FlashImage | None = None
        self._fw_cfg_items: dict[str, Path] = {}
        self._process: subprocess.Popen | None = None
        self._qmp: Qmp | None = None
        self._has_failed = False
        self.use_flash(images.CODE_FLASH, images.VARIABLE_FLASH)

    # The flash image.

    def use_flash(self, code: Path, variables: Path) -> None:
        shutil.copyfile(code, self.code_flash)
        shutil.copyfile(variables, self.variable_flash)
        self._changed_flash = None

    @property
    def flash(self) -> FlashImage:
        """The code flash, opened for changes. They take effect at the next power-on."""
        if self._changed_flash is None:
            self._changed_flash = FlashImage(self.code_flash.read_bytes())
        return self._changed_flash

    def add_driver(self, name: str, sections=(), depex=(BOOT_MANAGER_PROTOCOL,)) -> None:
        guid = uuid.uuid5(uuid.NAMESPACE_OID, name)
        program = images.efi(name).read_bytes()
        self.flash.add(driver_file(guid, name, program, depex=list(depex), sections=list(sections)))

    def remove_file(self, name_or_guid: str | uuid.UUID) -> None:
        self.flash.remove(name_or_guid)

    def start_in_boot_mode(self, mode: int, capsule: bytes | None = None) -> None:
        """Powers on as the earlier boot phase leaves the board after a firmware update (0x12) or in recovery (0x20),
        with `capsule`, an update file, in memory as a capsule. So does every reset until the flash is replaced."""
        if not any(file.name == "flash_boot" for file in self.flash.files):
            self.add_driver("flash_boot")
        self._fw_cfg_items = {"boot-mode": self.folder / "boot-mode.bin"}
        self._fw_cfg_items["boot-mode"].write_bytes(struct.pack("<I", mode))
        if capsule is not None:
            self._fw_cfg_items["capsule"] = self.folder / "capsule.bin"
            self._fw_cfg_items["capsule"].write_bytes(capsule_of(capsule))
        self.power_on()

    # Variables. They can be read at any time, and changed while the board is off.

    def variable(self, name: str, guid: uuid.UUID = GLOBAL_VARIABLE) -> bytes | None:
        stored = self.variable_store().get(name, guid)
        return stored.data if stored else None

    def variable_store(self) -> VariableStore:
        return VariableStore(self.variable_flash.read_bytes())

    def set_variable(self, name: str, data: bytes, guid: uuid.UUID = GLOBAL_VARIABLE, attributes: int = 7) -> None:
        self._change_variables(lambda store: store.set(name, guid, data, attributes))

    def delete_variable(self, name: str, guid: uuid.UUID = GLOBAL_VARIABLE) -> None:
        self._change_variables(lambda store: store.delete(name, guid))

    def set_boot_option(self, number: int, option: LoadOption) -> None:
        self.set_variable(f"Boot{number:04X}", option.to_bytes())

    def set_boot_order(self, *numbers: int) -> None:
        self.set_variable("BootOrder", struct.pack(f"<{len(numbers)}H", *numbers))

    def boot_order(self) -> list[int]:
        return [number for (number,) in struct.iter_unpack("<H", self.variable("BootOrder") or b"")]

    def boot_options(self) -> dict[int, LoadOption]:
        return {
            int(stored.name[4:], 16): LoadOption.parse(stored.data)
            for stored in self.variable_store()
            if stored.guid == GLOBAL_VARIABLE and re.fullmatch("Boot[0-9A-F]{4}", stored.name)
        }

    def _change_variables(self, change: Callable[[VariableStore], object]) -> None:
        assert not self._process, "the firmware would not notice a change while it runs"
        store = self.variable_store()
        change(store)
        self.variable_flash.write_bytes(store.to_bytes())

    # Drives. A change takes effect at the next power-on.

    def add_disk(self, files: Files, size_mib: int = 64) -> Disk:
        self._sata_disks.append(Disk(self.folder / f"sata{len(self._sata_disks)}.img", files, size_mib))
        return self._sata_disks[-1]

    def add_usb_drive(self, files: Files, size_mib: int = 64, read_only: bool = False) -> Disk:
        self._usb_drives.append(Disk(self.folder / f"usb{len(self._usb_drives)}.img", files, size_mib, read_only))
        return self._usb_drives[-1]

    def detach(self, disk: Disk) -> None:
        ports = self._sata_disks if disk in self._sata_disks else self._usb_drives
        ports[ports.index(disk)] = None

    # Power.

    def power_on(self) -> None:
        assert not self._process, "the board is on already"
        if self._changed_flash:
            self.code_flash.write_bytes(self._changed_flash.pack(quick=True))
            self._changed_flash = None
        self._trace.clear()
        self._serial.clear()
        self._has_failed = False
        ours, theirs = socket.socketpair()
        control = ["-chardev", f"socket,id=control,fd={theirs.fileno()}", "-mon", "control,mode=control"]
        with theirs, (self.folder / "qemu.log").open("wb") as output:
            self.started_at = time.monotonic()
            self._process = subprocess.Popen(
                self._command() + control,
                stdin=subprocess.DEVNULL,
                stdout=output,
                stderr=output,
                pass_fds=[theirs.fileno()],
                preexec_fn=_end_with_parent,
            )
        try:
            self._qmp = Qmp(ours, WAIT_LIMIT)
        except OSError:
            ours.close()
            self._fail("QEMU did not start")

    def power_off(self) -> None:
        """Pulls the plug."""
        if self._process:
            self._process.terminate()
            try:
                self._process.wait(WAIT_LIMIT)
            finally:
                self._process.kill()
        if self._qmp:
            self._qmp.close()
        self._process = self._qmp = None

    def power_cycle(self) -> None:
        self.check_health()
        self.power_off()
        self.power_on()

    def reset(self) -> None:
        """Presses the reset button. Later waits see only what is logged from then on."""
        self._qmp.run("stop")
        self._trace.skip_to_end()
        self._serial.skip_to_end()
        self._qmp.run("system_reset")
        self._qmp.run("cont")

    def _command(self) -> list[str]:
        command = self.command_prefix + qemu.board_command(
            self.code_flash, self.variable_flash, self.code_flash_read_only, self.network_options
        )
        command += ["-display", "none"]
        command += qemu.debug_console(self._trace.path) + qemu.serial_port(self._serial.path)
        for port, disk in enumerate(self._sata_disks):
            command += qemu.sata_disk(port, disk.path) if disk else []
        for port, disk in enumerate(self._usb_drives):
            command += qemu.usb_drive(port, disk.path, disk.read_only) if disk else []
        for name, path in self._fw_cfg_items.items():
            command += qemu.fw_cfg_file(FLASH_BOOT_ITEMS + name, path)
        return command + self.extra_options

    # Keyboard and tablet.

    def press(self, *chords: str) -> None:
        """Presses and releases keys such as "f2", "ret" or "ctrl-alt-delete", one chord after the other."""
        for chord in chords:
            keys = [{"type": "qcode", "data": key} for key in chord.split("-")]
            self._qmp.run("send-key", keys=keys, hold_time=KEY_HOLD_MILLISECONDS)

    def type(self, text: str) -> None:
        self.press(*map(keyboard.chord_for, text))

    def move_pointer(self, x: int, y: int) -> None:
        """Puts the tablet's pen on the middle of a pixel of the present screen."""
        events = [
            {"type": "abs", "data": {"axis": axis, "value": int((position + 0.5) * TABLET_RANGE / extent)}}
            for axis, position, extent in zip("xy", (x, y), self.screenshot().size)
        ]
        self._qmp.run("input-send-event", events=events)

    def set_button(self, button: str, down: bool) -> None:
        """The buttons are "left", "middle", "right", "wheel-up" and "wheel-down"."""
        self._qmp.run("input-send-event", events=[{"type": "btn", "data": {"button": button, "down": down}}])

    def click(self, x: int, y: int, button: str = "left") -> None:
        self.move_pointer(x, y)
        self.set_button(button, True)
        self.set_button(button, False)

    # What the board shows.

    @property
    def trace(self) -> str:
        return self._trace.text

    @property
    def serial(self) -> str:
        return self._serial.text

    def screenshot(self) -> Image.Image:
        dump = self.folder / "screen.ppm"
        self._qmp.run("screendump", filename=str(dump))
        with Image.open(dump) as screen:
            return screen.copy()

    def screen_text(self) -> str:
        return console_font().read(self.screenshot())

    def clock(self) -> tuple[int, int, int, int, int, int]:
        """The real-time clock as the board's chip holds it: year, month, day, hour, minute, second."""
        now = self._qmp.run("qom-get", path="/machine", property="rtc-time")
        return (now["tm_year"] + 1900, now["tm_mon"] + 1, now["tm_mday"], now["tm_hour"], now["tm_min"], now["tm_sec"])

    def read_memory(self, address: int, size: int) -> bytes:
        dump = self.folder / "memory.bin"
        self._qmp.run("pmemsave", val=address, size=size, filename=str(dump))
        return dump.read_bytes()

    # Waiting.

    def wait_until(self, condition: Callable, what: str, limit: float = WAIT_LIMIT, interval: float = POLL_INTERVAL):
        """Returns the condition's first true result."""
        deadline = time.monotonic() + limit
        while True:
            was_off = self._process.poll() is not None
            if result := condition():
                return result
            self.check_health()
            if was_off:
                self._fail(f"the board went off before {what}")
            if time.monotonic() > deadline:
                self._fail(f"the board hangs: {limit:g} s passed without {what}")
            time.sleep(interval)

    def wait_for_trace(self, pattern: str, limit: float = WAIT_LIMIT) -> re.Match:
        """Searches the finished lines behind the previous match."""
        return self.wait_until(lambda: self._trace.next_match(pattern, True), f"the trace {pattern!r}", limit)

    def wait_for_serial(self, pattern: str, limit: float = WAIT_LIMIT) -> re.Match:
        """Searches behind the previous match, in the unfinished line too, so that it finds prompts."""
        return self.wait_until(lambda: self._serial.next_match(pattern, False), f"serial output {pattern!r}", limit)

    def wait_for_text(self, text: str, limit: float = WAIT_LIMIT) -> None:
        wanted = console_font().as_read(text)
        self.wait_until(lambda: wanted in self.screen_text(), f"{text!r} on the screen", limit, SCREEN_POLL_INTERVAL)

    def wait_for_boot(self) -> Boot:
        report = self.wait_for_trace(r"boot probe: file=(.*) device=(\S+) current=(\S+) options=(\w*)$")
        file, device, current, options = report.groups()
        return Boot(
            file=file,
            partition=None if device == "none" else uuid.UUID(device),
            current=None if current == "none" else int(current, 16),
            options=bytes.fromhex(options),
        )

    def wait_for_hii_export(self) -> bytes:
        """All package lists, as the test driver hii_export found them."""
        address, size = self.wait_for_trace(r"hii export: at (\w+) size (\w+)").groups()
        return self.read_memory(int(address, 16), int(size, 16))

    def wait_for_power_off(self) -> None:
        self.wait_until(lambda: self._process.poll() == 0, "powering off by itself")
        self.power_off()

    # Failing.

    def check_health(self) -> None:
        """Fails for a processor exception that has not failed the test yet."""
        if not self._has_failed and (exception := describe_exception(self.serial)):
            self._fail(exception)

    def save_logs(self) -> tuple[Path, dict[str, str]]:
        """The debug console, the serial port and QEMU's own log, kept under the build folder for a person to read."""
        log = images.BUILD_DIR / "machine-failures" / (re.sub(r"\W+", "_", self.name) + ".log")
        log.parent.mkdir(exist_ok=True)
        qemu_log = self.folder / "qemu.log"
        logs = {"trace": self.trace, "serial": self.serial, "QEMU": qemu_log.read_text() if qemu_log.exists() else ""}
        log.write_text("".join(f"--- {name} ---\n{text}\n" for name, text in logs.items()), "utf-8")
        return log, logs

    def _fail(self, reason: str) -> None:
        self._has_failed = True
        report = [reason]
        log, logs = self.save_logs()
        report.append(f"whole log: {log}")
        if self._qmp and self._process.poll() is None:
            picture = log.with_suffix(".png")
            self.screenshot().save(picture)
            report.append(f"screenshot: {picture}")
        report += [f"--- {name} ---\n{text[-LOG_TAIL:]}".replace("\x1b", "^[") for name, text in logs.items() if text]
        raise MachineError("\n".join(report))


def capsule_of(update: bytes) -> bytes:
    """An update file as the earlier boot phase leaves it in memory."""
    size = CAPSULE_HEADER.size
    return CAPSULE_HEADER.pack(UPDATE_CAPSULE.bytes_le, size, 0, size + len(update)) + update


@functools.cache
def console_font() -> ConsoleFont:
    """The glyphs of the built firmware. One extra power-on fetches them, for all tests and until the next build."""
    folder = images.BUILD_DIR / "machine-font"
    folder.mkdir(exist_ok=True)
    export = folder / f"{hashlib.sha256(images.CODE_FLASH.read_bytes()).hexdigest()}.hii"
    with (folder / "lock").open("w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not export.exists():
            for outdated in folder.glob("*.hii"):
                outdated.unlink()
            export.write_bytes(_export_hii_database(folder))
        return ConsoleFont(export.read_bytes())


def _export_hii_database(folder: Path) -> bytes:
    machine = Machine(folder, "console font")
    machine.add_driver("hii_export")
    try:
        machine.power_on()
        return machine.wait_for_hii_export()
    finally:
        machine.power_off()

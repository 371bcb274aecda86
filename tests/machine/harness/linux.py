"""Debian's kernel on a disk of the board, with an initial file system that runs one shell script.

    guest = linux.install(machine, "ls /sys/firmware/efi/efivars")
    machine.power_on()
    assert "BootCurrent" in guest.wait_for_output()

The script runs in BusyBox's shell, with /proc, /sys, /dev and the variables' file system mounted.
"""

import stat
import uuid
from dataclasses import dataclass
from pathlib import Path

from harness import boot_options as bo
from harness import images
from harness.disks import Disk
from harness.machine import Machine
from tools.variable_store import GLOBAL_VARIABLE

KERNEL_DIR = images.BUILD_DIR / "guest_kernel"
BUSYBOX = Path("/bin/busybox")  # Debian's busybox-static, which needs no library.

COMMAND_LINE = r"initrd=\initrd.img console=ttyS0 quiet"
BOOT_LIMIT = 300  # Seconds; the processor is emulated.

INIT = """#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev
insmod /efivarfs.ko
mount -t efivarfs efivarfs /sys/firmware/efi/efivars
dmesg -n 1
printf '[script output]'
sh /script
echo "[script status $?]"
poweroff -f
"""


@dataclass
class Guest:
    machine: Machine
    disk: Disk

    def wait_for_output(self) -> str:
        """What the script printed. The script must succeed; the guest then powers the board off."""
        ending = r"(?s)\[script output\](.*)\[script status (\d+)\]|Kernel panic"
        output, status = self.machine.wait_for_serial(ending, BOOT_LIMIT).groups()
        assert status == "0", self.machine.serial
        return output


def install(machine: Machine, script: str, number: int = 1) -> Guest:
    """Adds the disk, and makes its short-form option Boot`number` the whole boot order, as an installer would."""
    disk = machine.add_disk({"vmlinuz.efi": KERNEL_DIR / "vmlinuz", "initrd.img": _initial_file_system(script)})
    kernel = bo.path(disk.partition_node, bo.file_node(r"\vmlinuz.efi"))
    machine.set_boot_option(number, bo.LoadOption("Debian", kernel, bo.utf16z(COMMAND_LINE)))
    machine.set_boot_order(number)
    return Guest(machine, disk)


def variable_file(name: str, guid: uuid.UUID = GLOBAL_VARIABLE) -> str:
    """Where the guest finds a variable: four bytes of attributes, then the value."""
    return f"/sys/firmware/efi/efivars/{name}-{guid}"


def _initial_file_system(script: str) -> bytes:
    files = {
        "bin/busybox": BUSYBOX.read_bytes(),
        "efivarfs.ko": (KERNEL_DIR / "efivarfs.ko").read_bytes(),
        "init": INIT.encode(),
        "script": script.encode(),
    }
    return initial_file_system(files, ["bin", "dev", "proc", "sys"])


def initial_file_system(files: dict[str, bytes], folders: list[str]) -> bytes:
    """A kernel's initial file system in the "newc" form; `folders` come first, parents before children."""
    entries = [
        *((name, stat.S_IFDIR, b"") for name in folders),
        *((name, stat.S_IFREG, data) for name, data in files.items()),
        ("TRAILER!!!", 0, b""),
    ]
    return b"".join(_cpio_entry(inode, *entry) for inode, entry in enumerate(entries, 1))


def _cpio_entry(inode: int, name: str, kind: int, data: bytes) -> bytes:
    def padded(part: bytes) -> bytes:
        return part + bytes(-len(part) % 4)

    owner, links, time, devices, checksum = (0, 0), 1, 0, (0, 0, 0, 0), 0
    fields = (inode, kind | 0o755, *owner, links, time, len(data), *devices, len(name) + 1, checksum)
    header = "070701" + "".join(f"{field:08X}" for field in fields)
    return padded(f"{header}{name}\0".encode()) + padded(data)

"""Powers the virtual board on for a user: in a window, or on local VNC where there is no display.

The board's two flash chips are files in the state folder. The settings stay there from run to run. So does the code,
which the board can update by itself, until the build makes a newer one. A USB stick holds the update file that the
build wrote, for the board's flash utility.
"""

import argparse
import filecmp
import os
import shutil
import socket
import subprocess
import sys
from pathlib import Path

from tools import qemu

FIRST_VNC_PORT = 5900
QCOW2_MAGIC = b"QFI\xfb"
UPDATE_FILE = "update.CAP"
USB_DRIVE_SECTORS = 16 * 2048  # 16 MiB


def prepare_flash(firmware: Path, state: Path) -> tuple[Path, Path]:
    state.mkdir(parents=True, exist_ok=True)
    built, installed = firmware / "code.fd", state / "code.as-built.fd"
    code, variables = state / "code.fd", state / "vars.fd"
    if not (code.exists() and installed.exists() and filecmp.cmp(built, installed, shallow=False)):
        shutil.copyfile(built, code)
        shutil.copyfile(built, installed)
    if not variables.exists():
        shutil.copyfile(firmware / "vars.fd", variables)
    return code, variables


def prepare_usb_drive(firmware: Path, state: Path) -> Path | None:
    """A FAT stick with the built update file on it. It is made afresh when the build has written another update, and
    kept otherwise, with whatever the board saved on it."""
    update = firmware / UPDATE_FILE
    if not update.exists():
        return None
    state.mkdir(parents=True, exist_ok=True)
    drive, copied = state / "usb.img", state / "update.as-built.CAP"
    if not (drive.exists() and copied.exists() and filecmp.cmp(update, copied, shallow=False)):
        drive.unlink(missing_ok=True)
        geometry = ["-T", str(USB_DRIVE_SECTORS), "-h", "64", "-s", "32"]
        subprocess.run(["mformat", "-i", drive, "-C", *geometry, "::"], check=True)
        subprocess.run(["mcopy", "-i", drive, update, f"::/{UPDATE_FILE}"], check=True)
        shutil.copyfile(update, copied)
    return drive


def disk_options(image: Path) -> list[str]:
    if image.suffix.lower() == ".iso":
        return qemu.sata_cd(0, image)
    # The name must agree: a guest can write any header into a raw disk, and a qcow2 header can name host files.
    with image.open("rb") as file:
        is_qcow2 = image.suffix.lower() == ".qcow2" and file.read(len(QCOW2_MAGIC)) == QCOW2_MAGIC
    return qemu.sata_disk(0, image, "qcow2" if is_qcow2 else "raw")


def window_system(program: str) -> str | None:
    if not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
        return None
    offered = subprocess.run([program, "-display", "help"], capture_output=True, text=True, check=False).stdout.split()
    return next((name for name in ("gtk", "sdl") if name in offered), None)


def free_vnc_port() -> int:
    for port in range(FIRST_VNC_PORT, FIRST_VNC_PORT + 100):
        with socket.socket() as probe:
            try:
                probe.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    raise OSError("no VNC port is free")


def display_options(program: str) -> list[str]:
    if window := window_system(program):
        return ["-display", window]
    port = free_vnc_port()
    print(f"No window can be opened: the board's screen is on VNC at 127.0.0.1:{port}. Ctrl+C powers it off.")
    return ["-display", "none", "-vnc", f"127.0.0.1:{port - FIRST_VNC_PORT}"]


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--firmware", type=Path, required=True, help="the folder with the built code.fd and vars.fd")
    parser.add_argument("--state", type=Path, required=True, help="the folder for the board's flash chips and logs")
    parser.add_argument("--disk", type=Path, help="a disk to attach: a raw image, a .qcow2 or an .iso")
    arguments = parser.parse_args()

    try:
        command = qemu.board_command(*prepare_flash(arguments.firmware, arguments.state))
        command += qemu.debug_console(arguments.state / "trace.log") + qemu.serial_port(arguments.state / "serial.log")
        if arguments.disk:
            command += disk_options(arguments.disk)
        if usb_drive := prepare_usb_drive(arguments.firmware, arguments.state):
            command += qemu.usb_drive(0, usb_drive)
        command += display_options(command[0])
        print(f"Powering on. The settings and the logs are in {arguments.state}.", flush=True)
        os.execvp(command[0], command)
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"Cannot power the board on: {error}")


if __name__ == "__main__":
    main()

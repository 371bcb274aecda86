"""The virtual board as a QEMU command line. The flash image needs no help beyond this."""

from pathlib import Path

DEBUG_CONSOLE_PORT = 0x402
FIRST_FREE_USB_PORT = 3  # Behind the keyboard and the tablet.


def escaped(path: Path) -> str:
    """A path as the value of a QEMU option, in which a comma would start the next option."""
    return str(Path(path).absolute()).replace(",", ",,")


def restricted_network(name: str = "network") -> list[str]:
    """A network back end through which no packet leaves QEMU."""
    return ["-netdev", f"user,id={name},restrict=on"]


def tap_network(tap: str, name: str = "network") -> list[str]:
    """A tap device of the network namespace that QEMU runs in."""
    return ["-netdev", f"tap,id={name},ifname={tap},script=no,downscript=no"]


def socket_link(local: Path, remote: Path, name: str = "network") -> list[str]:
    """One end of a cable between two QEMU machines: datagrams of whole frames over a pair of Unix sockets."""
    ends = f"local.type=unix,local.path={escaped(local)},remote.type=unix,remote.path={escaped(remote)}"
    return ["-netdev", f"dgram,id={name},{ends}"]


def board_command(
    code: Path, variables: Path, code_read_only: bool = False, network: list[str] | None = None
) -> list[str]:
    """A read-only code flash stands for a board whose flash chip is write-protected. Without a `network` back end the
    board's network device reaches nothing."""
    protection = ",readonly=on" if code_read_only else ""
    return [
        "qemu-system-x86_64",
        "-nodefaults",
        *("-machine", "q35"),
        *("-m", "1024"),
        *("-vga", "std"),
        *("-drive", f"if=pflash,format=raw,unit=0,file={escaped(code)}{protection}"),
        *("-drive", f"if=pflash,format=raw,unit=1,file={escaped(variables)}"),
        *("-device", "qemu-xhci,id=usb"),
        *("-device", "usb-kbd,port=1"),
        *("-device", "usb-tablet,port=2"),
        *(network or restricted_network()),
        *("-device", "virtio-net-pci,netdev=network,romfile="),
    ]


def _medium(name: str, image: Path, image_format: str) -> list[str]:
    return ["-drive", f"if=none,id={name},format={image_format},file={escaped(image)}"]


def sata_disk(port: int, image: Path, image_format: str = "raw") -> list[str]:
    return [*_medium(f"sata{port}", image, image_format), "-device", f"ide-hd,drive=sata{port},bus=ide.{port}"]


def sata_cd(port: int, image: Path) -> list[str]:
    medium = f"if=none,id=sata{port},format=raw,media=cdrom,file={escaped(image)}"
    return ["-drive", medium, "-device", f"ide-cd,drive=sata{port},bus=ide.{port}"]


def usb_drive(index: int, image: Path, read_only: bool = False) -> list[str]:
    """A USB stick; a read-only one stands for a stick whose write-protect switch is on."""
    device = f"usb-storage,drive=usb{index},port={FIRST_FREE_USB_PORT + index},removable=on"
    medium = _medium(f"usb{index}", image, "raw")
    if read_only:
        medium[-1] += ",readonly=on"
    return [*medium, "-device", device]


def fw_cfg_file(name: str, path: Path) -> list[str]:
    """An item that the firmware can read through QEMU's configuration interface; `name` starts with "opt/"."""
    return ["-fw_cfg", f"name={name},file={escaped(path)}"]


def debug_console(log: Path) -> list[str]:
    device = f"isa-debugcon,iobase={DEBUG_CONSOLE_PORT:#x},chardev=trace"
    return ["-chardev", f"file,id=trace,path={escaped(log)}", "-device", device]


def serial_port(log: Path) -> list[str]:
    return ["-chardev", f"file,id=serial,path={escaped(log)}", "-serial", "chardev:serial"]

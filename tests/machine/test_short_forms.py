"""Options that name a USB device and no file depend on how the firmware's own drivers leave its handles."""

import struct

from harness import boot_options as bo
from harness import disks, images


def test_usb_class_option_boots_the_default_loader_of_the_stick(machine):
    loader = {disks.BOOT_LOADER: images.efi("boot_probe")}
    machine.add_disk(loader)
    stick = machine.add_usb_drive(loader)
    any_usb_device = bo.node(3, 15, struct.pack("<HHBBB", 0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF))
    machine.set_boot_option(7, bo.LoadOption("Any USB drive", bo.path(any_usb_device), b"data"))
    machine.set_boot_order(7)
    machine.set_variable("Timeout", b"\0\0")
    machine.power_on()
    boot = machine.wait_for_boot()
    assert (boot.current, boot.partition, boot.options) == (7, stick.partition_guid, b"data")

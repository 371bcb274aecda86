"""The board's boot manager and console drivers on the real firmware, without the setup engine."""

import pytest
from harness import boot_options as bo
from harness import disks, images

LOADER = {disks.BOOT_LOADER: images.efi("boot_probe")}


@pytest.fixture
def board(machine):
    machine.remove_file(images.PRODUCT_FILE)
    return machine


def descriptions(board) -> list[str]:
    options = board.boot_options()
    assert sorted(options) == sorted(board.boot_order())
    return [options[number].description for number in board.boot_order()]


def test_each_bootable_drive_has_one_option(board):
    mine = bo.LoadOption("Mine", bo.path(bo.file_node(r"\mine.efi")), b"data")
    board.set_boot_option(0, mine)
    board.set_boot_order(0)
    usb = board.add_usb_drive(LOADER)
    board.add_disk({"EFI/notes.txt": b"no loader here"})
    disk = board.add_disk(LOADER)

    board.power_on()
    board.wait_for_trace("boot options kept")
    assert descriptions(board) == ["Mine", "SATA 2: QEMU HARDDISK", "USB: QEMU HARDDISK"]
    assert bo.path(disk.partition_node, bo.file_node(r"\EFI\BOOT\BOOTX64.EFI")) in board.boot_options()[1].file_path

    board.power_off()
    board.set_boot_order(2, 1, 0)
    board.power_on()
    board.wait_for_trace("boot options kept")
    assert descriptions(board) == ["USB: QEMU HARDDISK", "SATA 2: QEMU HARDDISK", "Mine"]

    board.detach(usb)
    board.power_cycle()
    board.wait_for_trace("boot options kept")
    assert descriptions(board) == ["SATA 2: QEMU HARDDISK", "Mine"]
    assert board.boot_options()[0] == mine


def test_consoles_work_within_the_console_control_notification(board):
    def next_key() -> str:
        return board.wait_for_trace("console probe: key (.*)")[1]

    board.add_driver("console_probe")
    board.power_on()
    board.wait_for_trace("console probe: listening at priority 8")
    board.wait_for_text("┌─ Press any key, 0O 1lI |!")

    board.press("a", "ctrl-f2")
    assert next_key() == "scan=0 char=61 shift=80000000"
    assert next_key() == "scan=C char=0 shift=80000008"

    board.press("f1")
    assert next_key().startswith("scan=B ")
    board.type("wrong\nx\nOpen!\nz")
    assert next_key().startswith("scan=0 char=7A ")

    width, height = board.screenshot().size
    board.click(width // 4, height // 2)
    x, y = board.wait_for_trace(r"tablet buttons=1 x=(\d+) y=(\d+)").groups()
    assert (int(x) * width // 0x8000, int(y) * height // 0x8000) == (width // 4, height // 2)

    board.reset()
    board.wait_for_trace("console probe: listening")

"""The firmware's own dispatcher starts the product from the flash image."""

from harness import boot_options as bo
from harness import images
from harness.machine import BOOT_MANAGER_PROTOCOL
from tools.firmware_file import driver_file

LANGUAGES = 9


def test_product_reads_a_string_of_its_own_package(machine):
    machine.remove_file("setup_forms")  # Its package names the languages too.
    machine.add_driver("hii_export")
    machine.power_on()
    # A language's name is built in twice: as its name, and as the label of the toolbar's language button while it is
    # the language shown. For the language list the product copies the name into every language.
    assert machine.wait_for_hii_export().count(bo.utf16z("Русский")) == 2 + LANGUAGES


def test_product_starts_only_with_the_setup_data_in_its_file(machine):
    machine.power_on()
    machine.wait_for_trace("boot manager: first call of the POST flow")
    machine.power_off()

    guid = machine.flash.find(images.PRODUCT_FILE).guid
    machine.remove_file(guid)
    program = images.CODE_FLASH.with_name("driver.efi").read_bytes()
    machine.flash.add(driver_file(guid, images.PRODUCT_FILE, program, depex=[BOOT_MANAGER_PROTOCOL]))
    machine.power_on()
    machine.wait_for_trace("setup engine: not started: Not Found")
    machine.wait_for_trace("boot manager: no POST services")

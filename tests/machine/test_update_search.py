"""The search of an update image on the real firmware, whose own protocols open the packed sections."""

from harness import images


def test_the_product_driver_is_found_in_the_boards_packed_flash(machine):
    machine.add_driver("update_search")
    machine.power_on()
    match = machine.wait_for_trace(r"update search: (.+), (\d+) bytes starting (\w+)")
    product = images.BUILD_DIR / "firmware" / "driver.efi"
    assert match.groups() == ("Success", str(product.stat().st_size), "MZ")

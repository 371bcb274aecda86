"""The real firmware gives the answers that the simulated one is held to."""

import re

from harness import images


def test_real_firmware_gives_the_expected_answers(machine):
    machine.remove_file(images.PRODUCT_FILE)
    machine.add_driver("conformance")
    machine.power_on()
    machine.wait_for_trace("conformance: done")
    checks = re.findall(r"conformance: (\w+) expects <(.*)> got <(.*)>", machine.trace)
    assert checks
    assert {name: got for name, _, got in checks} == {name: expected for name, expected, _ in checks}

"""The forms of the stock firmware's own drivers, through its real HII database and config routing."""

import re
from uuid import UUID

from harness import boot_options as bo
from harness import images
from tools.firmware_file import SectionType

BOARD_FORMS = "7B59104A-C00D-4158-87FF-F04D6396A915"
STOCK_PAGES = {"IPv4 Network Configuration", "VLAN Configuration", "iSCSI Configuration", "OVMF Platform Configuration"}
VLAN_VARIABLES = UUID("9E23D768-D2F3-4366-9FC3-3A7ABA864374")
# The network stack's switch: its forms are there only while it is on.
NETWORK_STACK = UUID("D1405D16-7AFC-4695-BB12-41459D3695A2")


def replace_product(machine, name):
    product = machine.flash.find(images.PRODUCT_FILE)
    machine.remove_file(product.guid)
    machine.add_driver(name, sections=[s for s in product.sections if s.type == SectionType.FREEFORM_SUBTYPE_GUID])


def run_probe(machine):
    assert machine.wait_for_trace(r"forms probe: nothing new saved: (.*)\n")[1] == "Success"
    name = machine.wait_for_trace(r'forms probe: the name was "(.*)"')[1]
    assert machine.wait_for_trace(r"forms probe: saved: (.*)\n")[1] == "Success"
    machine.wait_for_trace("forms probe: VLAN added: Success")
    for what in ("defaults", "user defaults"):
        assert machine.wait_for_trace(rf"forms probe: {what} saved: (.*)\n")[1] == "Success"
    assert re.findall(r"forms probe: saving .* altered .*", machine.trace) == []
    return name


def test_stock_forms_are_merged_and_keep_a_saved_change(machine):
    replace_product(machine, "forms_probe")
    for number, attributes in ((1, bo.ACTIVE), (2, 0), (3, bo.ACTIVE)):
        loader = bo.path(bo.file_node(rf"\{number}.efi"))
        machine.set_boot_option(number, bo.LoadOption("System", loader, attributes=attributes))
    machine.set_boot_order(3, 1, 2)
    machine.set_variable("PlatformLang", b"de-DE\0")
    machine.set_variable("NetworkStackVar", bytes([1]) + bytes(7), NETWORK_STACK)
    preset = list(machine.variable_store())
    machine.power_on()
    assert run_probe(machine) == ""

    assert "forms probe: 1 form browser with the POST services" in machine.trace
    pages = re.findall(r"forms probe: page of (\S+): (.*)", machine.trace)
    assert BOARD_FORMS in {formset for formset, _ in pages}
    assert STOCK_PAGES <= {title for _, title in pages}

    machine.reset()
    assert run_probe(machine) == "iqn.2018-01.test:board"
    assert [v.data for v in machine.variable_store() if v.guid == VLAN_VARIABLES] == [b"\5\0"]
    assert [v for v in preset if v != machine.variable_store().get(v.name, v.guid)] == []

"""The settings that the board creates for the front end."""

from uuid import UUID

SETUP = UUID("EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9")
ENGINE = UUID("C811FA38-42C8-4579-A9BB-60E94EDDFB34")


def test_missing_settings_are_created_and_stored_ones_kept(machine):
    stored = bytes(80) + b"\2"
    machine.set_variable("ZOVKRMSetup", stored, guid=ENGINE, attributes=3)
    machine.power_on()
    machine.wait_for_trace("boot manager: started")

    assert "settings:" not in machine.trace
    assert len(machine.variable("Setup", SETUP)) == 456
    assert machine.variable("PlatformLang") == b"en-US\0"
    assert machine.variable("ZOVKRMSetup", ENGINE) == stored

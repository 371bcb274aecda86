"""A real operating system boots from a short-form option."""

from harness import linux


def test_debian_gets_its_command_line_and_sees_which_option_booted_it(machine):
    script = f"cat /proc/cmdline; od -An -tx2 {linux.variable_file('BootCurrent')}"
    guest = linux.install(machine, script, number=0x2A)
    machine.set_variable("Timeout", b"\0\0")
    machine.power_on()
    volatile_attributes = ["0006", "0000"]
    assert guest.wait_for_output().split() == [*linux.COMMAND_LINE.split(), *volatile_attributes, "002a"]
    machine.wait_for_power_off()

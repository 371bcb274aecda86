"""Drives the virtual board in QEMU for the machine tests. Start reading at machine.py."""

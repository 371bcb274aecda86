"""The `machine` fixture: a virtual board of the test's own, powered off, with fresh flash chips."""

import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from harness.machine import Machine  # noqa: E402 (it needs the project's tools on the path)


@pytest.fixture
def machine(request, tmp_path):
    board = Machine(tmp_path, request.node.name)
    yield board
    try:
        board.check_health()
    finally:
        board.power_off()

"""The `machine` fixture: a virtual board of the test's own, powered off, with fresh flash chips."""

import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from harness.machine import Machine  # noqa: E402 (it needs the project's tools on the path)


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """Keeps each phase's report on the test, so that the fixture knows whether the test failed."""
    outcome = yield
    report = outcome.get_result()
    setattr(item, f"report_{report.when}", report)


@pytest.fixture
def machine(request, tmp_path):
    board = Machine(tmp_path, request.node.name)
    yield board
    try:
        board.check_health()
    finally:
        board.power_off()
        report = getattr(request.node, "report_call", None)
        if report is not None and report.failed:
            board.save_logs()

"""Puts the project's root on the path, so that the tests import the tools as the build does."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

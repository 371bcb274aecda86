"""What goes wrong outside the project stops the build with one line that says so."""

import os
import shutil
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def complaint(script: str, folder: Path, path: str) -> str:
    result = subprocess.run([ROOT / script], cwd=folder, env={"PATH": path}, capture_output=True, text=True)
    assert result.returncode != 0
    (line,) = (result.stdout + result.stderr).splitlines()
    return line


def test_a_damaged_download(tmp_path):
    npm = tmp_path / "npm"
    npm.write_text("#!/bin/sh\necho noise > download.tgz\necho download.tgz\n")
    npm.chmod(0o755)
    assert "is damaged" in complaint("third_party/libraries/build.sh", tmp_path, f"{tmp_path}:{os.environ['PATH']}")


def test_a_missing_tool(tmp_path):
    for tool in "comm dirname dpkg-query echo grep npm sed sort xargs cmake".split():
        (tmp_path / tool).symlink_to(shutil.which(tool))
    assert complaint("tools/install_packages.sh", tmp_path, str(tmp_path)) == "ninja was not found on the PATH."

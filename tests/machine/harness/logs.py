"""The board's two logs, and the processor exceptions that the firmware reports in one of them."""

import re
from pathlib import Path

from harness import images

_EXCEPTION = re.compile(r"!!!! X64 Exception Type - (?P<kind>.*?) +CPU.*?RIP +- (?P<address>[0-9A-F]+)", re.DOTALL)
_IMAGE = re.compile(r"Find image based on IP\(0x(?P<address>\w+)\) (?P<name>.*?) *\(ImageBase=(?P<base>[0-9A-F]+),")
_END_OF_REPORT = re.compile(r"(EntryPoint=\w+\)|Can't find image information\.) !!!!")


class Log:
    """A file that QEMU appends to, with a mark behind what has been waited for."""

    def __init__(self, path: Path):
        self.path = path
        self.clear()

    def clear(self) -> None:
        self.path.write_bytes(b"")
        self._mark = 0

    @property
    def text(self) -> str:
        return self.path.read_bytes().decode("utf-8", "replace").replace("\r", "")

    def skip_to_end(self) -> None:
        self._mark = len(self.text)

    def next_match(self, pattern: str, whole_lines: bool) -> re.Match | None:
        text = self.text
        end = text.rfind("\n") + 1 if whole_lines else len(text)
        match = re.compile(pattern, re.MULTILINE).search(text, self._mark, end)
        if match:
            self._mark = match.end()
        return match


def describe_exception(serial: str) -> str | None:
    """The processor exception whose finished report is in the serial log, with its place in the source."""
    exception = _EXCEPTION.search(serial)
    if not exception or not _END_OF_REPORT.search(serial):
        return None
    summary = f"processor exception {exception['kind']} at {int(exception['address'], 16):#x}"
    if image := _IMAGE.search(serial):
        offset = int(image["address"], 16) - int(image["base"], 16)
        summary += f" in {image['name']}+{offset:#x}\n{images.source_lines(image['name'], offset) or ''}"
    return summary

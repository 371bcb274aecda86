"""The one kind of failure that the tools report."""


class ToolError(Exception):
    """A fault in a tool's input. The message is one line that tells the developer what to change."""

"""Build-time tools: strings, PE images, firmware files, the flash image and its variable store.

Each module is a library; `python3 -m tools` is the command line that the build calls.
"""

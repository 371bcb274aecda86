"""The command line of the build-time tools: `python3 -m tools <command> --help`."""

import argparse
import sys
from collections.abc import Callable
from pathlib import Path
from uuid import UUID

from tools import animation, console_font, firmware_file, forms, outline_font, pe, pictures, strings, update_image
from tools.errors import ToolError
from tools.flash import FlashImage, read_removal_list
from tools.variable_store import VariableStore


def write(path: Path, data: bytes) -> None:
    """Replaces a file in one step, and leaves an unchanged one alone so that nothing is rebuilt for it."""
    if path.exists() and path.read_bytes() == data:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    unfinished = path.with_name(path.name + ".part")
    unfinished.write_bytes(data)
    unfinished.replace(path)


def compile_strings(arguments: argparse.Namespace) -> None:
    """Compile a string set into an HII package list and a header of ids."""
    string_set = strings.load_string_set(arguments.folder, arguments.languages)
    package_list = string_set.package_list(arguments.guid)
    write(arguments.package_list, package_list)
    write(arguments.header, string_set.header(arguments.namespace).encode())
    if arguments.bytes_header:
        write(arguments.bytes_header, strings.package_list_header(arguments.namespace, package_list).encode())


def compile_forms(arguments: argparse.Namespace) -> None:
    """Compile a form set into a header with its HII package list and its ids."""
    string_set = strings.load_string_set(arguments.strings) if arguments.strings else None
    formset = forms.compile_forms(arguments.source, string_set)
    write(arguments.header, forms.cpp_header(formset, arguments.namespace).encode())
    if arguments.package_list:
        write(arguments.package_list, formset.package_list())


def make_console_font(arguments: argparse.Namespace) -> None:
    """Make an HII package list with the glyphs that the text console lacks for some texts."""
    codes = console_font.codes_needed(path.read_text("utf-8") for path in arguments.texts)
    write(arguments.output, console_font.package_list(arguments.unifont.read_text(), codes))


def make_outline_font(arguments: argparse.Namespace) -> None:
    """Cut a TrueType font down to what some texts need, as a file and as a C++ array."""
    font = outline_font.cut(arguments.collection, (path.read_text("utf-8") for path in arguments.texts))
    write(arguments.output, font)
    write(arguments.header, f"#pragma once\n\n#include <cstdint>\n\n{strings.byte_array('kFontData', font)}".encode())


def make_image_package(arguments: argparse.Namespace) -> None:
    """Render SVG drawings into a package of pictures for the graphical setup."""
    write(arguments.output, pictures.image_package(arguments.drawings))


def make_frames(arguments: argparse.Namespace) -> None:
    """Write the frames of an animation from one drawing whose rotor turns a step further in each frame."""
    for name, drawing in animation.frames(arguments.source, arguments.count).items():
        write(arguments.folder / name, drawing)


def render_picture(arguments: argparse.Namespace) -> None:
    """Render an SVG drawing as a BMP file for the power-on screen."""
    write(arguments.output, pictures.render_bmp(arguments.source))


def make_pe_image(arguments: argparse.Namespace) -> None:
    """Convert an ELF program into a PE32+ image."""
    subsystem = pe.Subsystem.APPLICATION if arguments.application else pe.Subsystem.BOOT_SERVICE_DRIVER
    package_list = arguments.hii.read_bytes() if arguments.hii else None
    try:
        image = pe.convert_elf(arguments.elf.read_bytes(), arguments.elf.name, subsystem, package_list)
    except ToolError as error:
        raise ToolError(f"{arguments.elf}: {error}") from error
    write(arguments.output, image)


def make_firmware_file(arguments: argparse.Namespace) -> None:
    """Make a firmware file: a driver, an application or plain data."""
    sections = [firmware_file.raw_section(path.read_bytes()) for path in arguments.raw]
    sections += [firmware_file.freeform_section(guid, path.read_bytes()) for guid, path in arguments.freeform]
    if not arguments.pe32:
        file = firmware_file.data_file(arguments.guid, arguments.name, sections)
    elif arguments.application:
        file = firmware_file.application_file(arguments.guid, arguments.name, arguments.pe32.read_bytes(), sections)
    else:
        depex = None if arguments.after_architecture else arguments.depex
        file = firmware_file.driver_file(arguments.guid, arguments.name, arguments.pe32.read_bytes(), depex, sections)
    write(arguments.output, file.to_bytes())


def make_flash_image(arguments: argparse.Namespace) -> None:
    """Make a code flash image from another by taking files out and putting files in."""
    image = FlashImage(arguments.base.read_bytes())
    for key in read_removal_list(arguments.remove) if arguments.remove else []:
        image.remove(key)
    for path in arguments.add:
        image.add(firmware_file.FirmwareFile.parse(path.read_bytes()))
    write(arguments.output, image.pack(arguments.quick))


def make_update_file(arguments: argparse.Namespace) -> None:
    """Make the update file of a code flash image, signed when a signer and its key are given."""
    identity = update_image.Identity(arguments.model, arguments.version, arguments.date)
    update = update_image.lay_out(arguments.image.read_bytes(), identity)
    if not arguments.signer:
        write(arguments.output, update)
        return
    if not arguments.key:
        raise ToolError("a signer needs --key")
    unsigned = arguments.output.with_name(arguments.output.name + ".unsigned")
    unsigned.parent.mkdir(parents=True, exist_ok=True)
    unsigned.write_bytes(update)
    update_image.sign(unsigned, arguments.signer, arguments.key)
    unsigned.replace(arguments.output)


def list_files(arguments: argparse.Namespace) -> None:
    """List the files of a code flash image."""
    for file in FlashImage(arguments.image.read_bytes()).files:
        print(f"{str(file.guid).upper()} {file.size:9,} {file.name or ''}")


def list_variables(arguments: argparse.Namespace) -> None:
    """List the variables of a variable flash image."""
    for variable in VariableStore(arguments.image.read_bytes()):
        print(f"{str(variable.guid).upper()} {variable.attributes:#04x} {variable.name}: {variable.data.hex(' ')}")


def tagged_file(argument: str) -> tuple[UUID, Path]:
    guid, path = argument.split("=", 1)
    return UUID(guid), Path(path)


def make_parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(prog="python3 -m tools")
    commands = parser.add_subparsers(required=True, metavar="command")

    def add_command(name: str, run: Callable[[argparse.Namespace], None]) -> argparse.ArgumentParser:
        command = commands.add_parser(name, help=run.__doc__, description=run.__doc__)
        command.set_defaults(run=run)
        return command

    command = add_command("strings", compile_strings)
    command.add_argument("folder", type=Path, help="holds one <language>.txt for each language")
    command.add_argument("--languages", nargs="+", default=strings.LANGUAGES, help="the first is the reference")
    command.add_argument("--guid", type=UUID, required=True, help="of the package list")
    command.add_argument("--namespace", default="str")
    command.add_argument("--package-list", type=Path, required=True)
    command.add_argument("--header", type=Path, required=True)
    command.add_argument("--bytes-header", type=Path, help="also write the package list as a C++ array")

    command = add_command("forms", compile_forms)
    command.add_argument("source", type=Path)
    command.add_argument("header", type=Path)
    command.add_argument("--namespace", default="forms")
    command.add_argument("--strings", type=Path, metavar="FOLDER", help="the string set whose names the source uses")
    command.add_argument("--package-list", type=Path, help="also write the package list as a file")

    command = add_command("font", make_console_font)
    command.add_argument("unifont", type=Path, help="the font in its .hex form")
    command.add_argument("output", type=Path)
    command.add_argument("texts", type=Path, nargs="+", help="UTF-8 files of any kind")

    command = add_command("outline-font", make_outline_font)
    command.add_argument("collection", type=Path, help="its first font is taken")
    command.add_argument("output", type=Path)
    command.add_argument("header", type=Path)
    command.add_argument("texts", type=Path, nargs="+", help="UTF-8 files of any kind")

    command = add_command("image-package", make_image_package)
    command.add_argument("output", type=Path)
    command.add_argument("drawings", type=Path, nargs="+", help="each named <id>_<subject>.svg")

    command = add_command("frames", make_frames)
    command.add_argument("source", type=Path, help="named <first id>_<subject>.svg")
    command.add_argument("folder", type=Path, help="receives <id>_<subject>.svg for each frame")
    command.add_argument("--count", type=int, required=True)

    command = add_command("picture", render_picture)
    command.add_argument("source", type=Path)
    command.add_argument("output", type=Path)

    command = add_command("pe", make_pe_image)
    command.add_argument("elf", type=Path)
    command.add_argument("output", type=Path)
    command.add_argument("--application", action="store_true", help="instead of a boot-service driver")
    command.add_argument("--hii", type=Path, help="a package list to carry as a resource")

    command = add_command("file", make_firmware_file)
    command.add_argument("output", type=Path)
    command.add_argument("--guid", type=UUID, required=True)
    command.add_argument("--name")
    command.add_argument("--pe32", type=Path)
    start = command.add_mutually_exclusive_group()
    start.add_argument("--application", action="store_true", help="not started by the dispatcher")
    start.add_argument("--depex", type=UUID, nargs="*", default=[], help="protocols that the driver waits for")
    start.add_argument("--after-architecture", action="store_true", help="wait for all architectural protocols")
    command.add_argument("--raw", type=Path, nargs="*", default=[], metavar="FILE")
    command.add_argument("--freeform", type=tagged_file, nargs="*", default=[], metavar="GUID=FILE")

    command = add_command("flash", make_flash_image)
    command.add_argument("base", type=Path)
    command.add_argument("output", type=Path)
    command.add_argument("--remove", type=Path, metavar="LIST", help="names the files to take out")
    command.add_argument("--add", type=Path, nargs="*", default=[], metavar="FILE")
    command.add_argument("--quick", action="store_true", help="pack loosely if that fits")

    command = add_command("update", make_update_file)
    command.add_argument("image", type=Path, help="the code flash")
    command.add_argument("output", type=Path)
    command.add_argument("--model", required=True)
    command.add_argument("--version", required=True, help="four digits")
    command.add_argument("--date", required=True, help="MM/DD/YYYY")
    command.add_argument("--signer", type=Path, help="the program that signs update files")
    command.add_argument("--key", type=Path, help="the seed of the signing key")

    add_command("files", list_files).add_argument("image", type=Path)
    add_command("vars", list_variables).add_argument("image", type=Path)
    return parser


def main() -> None:
    arguments = make_parser().parse_args()
    try:
        arguments.run(arguments)
    except ToolError as error:
        sys.exit(f"error: {error}")
    except OSError as error:
        sys.exit(f"error: {error.filename}: {error.strerror}")


if __name__ == "__main__":
    main()

"""What the build lays out for an update server: the two indexes and the archive that they name."""

import io
import struct
import zipfile

import pytest

from tools.errors import ToolError
from tools.update_server import lay_out, main

UPDATE = bytes(range(256)) * 40 + b"the end of the update file"


def test_both_indexes_name_an_archive_that_holds_the_update_with_its_sizes_in_the_local_header(tmp_path):
    lay_out(UPDATE, tmp_path, "4009", "06/21/2018")
    indexes = [tmp_path / "pub/VELK/mb/idx/AM4/private/TERNA-K9Z0M-V.idx", tmp_path / "pub/VELK/mb/idx/Z2/TERNA-K9Z0M-V.idx"]
    texts = {index.read_bytes() for index in indexes}
    assert texts == {
        b"<version>4009\r\n<release-date>21/6/2018\r\n<path>/pub/VELK/mb/rom/TERNA4009.zip\r\n"
    }

    archive = (tmp_path / "pub/VELK/mb/rom/TERNA4009.zip").read_bytes()
    with zipfile.ZipFile(io.BytesIO(archive)) as read:
        (entry,) = read.infolist()
        assert entry.filename == "TERNA4009.CAP" and entry.compress_type == zipfile.ZIP_DEFLATED
        assert read.read(entry) == UPDATE
    flags, method, _, _, crc, packed, size, name_length = struct.unpack_from("<HHHHIIIH", archive, 6)
    assert flags & 0x08 == 0, "no data descriptor: the firmware reads only the local header"
    assert (method, crc, packed, size, name_length) == (8, entry.CRC, entry.compress_size, len(UPDATE), 13)


def test_a_malformed_version_or_date_is_refused(tmp_path, capsys):
    with pytest.raises(ToolError):
        lay_out(UPDATE, tmp_path, "409", "06/21/2018")
    update = tmp_path / "update.CAP"
    update.write_bytes(UPDATE)
    assert main([str(update), str(tmp_path / "out"), "--version", "4009", "--date", "2018-06-21"]) == 1
    assert "MM/DD/YYYY" in capsys.readouterr().err
    assert not (tmp_path / "out").exists()

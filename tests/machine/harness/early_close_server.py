"""A web server that promises a whole file and closes the connection halfway through it.

    early_close_server.py ADDRESS FOLDER ACCESS_LOG [SUFFIX]

With SUFFIX only the files whose names end in it are cut off; the others are sent whole. It logs each request line in
quotes, as the test network's web server does.
"""

import socket
import sys
from pathlib import Path

address, folder, access_log = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
cut_suffix = sys.argv[4] if len(sys.argv) > 4 else ""
REQUEST_LIMIT = 8192

listener = socket.create_server((address, 80))
print("listening", flush=True)
while True:
    connection, client = listener.accept()
    with connection:
        connection.settimeout(30)
        request = b""
        try:
            while b"\r\n\r\n" not in request and len(request) < REQUEST_LIMIT:
                if not (part := connection.recv(4096)):
                    break
                request += part
        except OSError:
            continue
        line = request.split(b"\r\n", 1)[0].decode("latin-1")
        with access_log.open("a") as log:
            log.write(f'{client[0]} "{line}"\n')
        parts = line.split(" ")
        path = (folder / parts[1].lstrip("/")).resolve() if len(parts) == 3 else None
        if not path or not path.is_relative_to(folder.resolve()) or not path.is_file():
            connection.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
            continue
        body = path.read_bytes()
        header = f"HTTP/1.1 200 OK\r\nContent-Length: {len(body)}\r\nConnection: close\r\n\r\n".encode()
        try:
            connection.sendall(header + (body[: len(body) // 2] if path.name.endswith(cut_suffix) else body))
        except OSError:
            pass

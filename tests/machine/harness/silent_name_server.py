"""A name server that takes every query and answers none.

    silent_name_server.py ADDRESS...
"""

import selectors
import socket
import sys

selector = selectors.DefaultSelector()
for address in sys.argv[1:]:
    end = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    end.bind((address, 53))
    selector.register(end, selectors.EVENT_READ)
print("listening", flush=True)
while True:
    for key, _ in selector.select():
        query, sender = key.fileobj.recvfrom(2048)
        print(f"dropped a query of {len(query)} bytes from {sender[0]}", flush=True)

#!/usr/bin/env python3
"""Sets the mode of every member of an ar archive (a .deb) to 100644, in place.

  ar_modes.py PACKAGE.deb

An ar member header is 60 bytes: name 16, date 12, owner 6, group 6, mode 8 (octal), size 10,
and the two bytes "`\\n"; members are padded to an even length."""
import sys

MODE = b"100644".ljust(8)


def main():
    path = sys.argv[1]
    with open(path, "r+b") as deb:
        data = bytearray(deb.read())
        if not data.startswith(b"!<arch>\n"):
            sys.exit(f"{path} is not an ar archive")
        at = 8
        while at + 60 <= len(data):
            header = data[at:at + 60]
            if header[58:60] != b"`\n":
                sys.exit(f"{path}: a damaged member header at byte {at}")
            data[at + 40:at + 48] = MODE
            size = int(header[48:58].decode().strip())
            at += 60 + size + (size & 1)
        deb.seek(0)
        deb.write(data)


if __name__ == "__main__":
    main()

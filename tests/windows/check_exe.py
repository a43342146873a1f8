# SPDX-License-Identifier: GPL-3.0-or-later
"""What Explorer shows of the Windows program, read from the .exe itself: a Windows GUI program
(no console window) with its version information and an icon holding the very pictures the
Linux build's renderer draws (the PNG files given).

  check_exe.py aquastrel.exe VERSION ICON.png..."""

import struct
import sys


def main():
    exe, version, pngs = sys.argv[1], sys.argv[2], sys.argv[3:]
    data = open(exe, "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit("%s is no Windows program" % exe)
    optional = pe + 24
    subsystem = struct.unpack_from("<H", data, optional + 68)[0]
    if subsystem != 2:
        sys.exit("subsystem %d: not a Windows GUI program (2), so a console window opens"
                 % subsystem)
    # The version strings, UTF-16 in the version resource: each key is followed by its value.
    expected = {"FileDescription": "Аквастрел", "ProductName": "Аквастрел",
                "FileVersion": version, "ProductVersion": version,
                "OriginalFilename": "aquastrel.exe"}
    for key, value in expected.items():
        at = data.find(key.encode("utf-16-le") + b"\0\0")
        if at < 0:
            sys.exit("no %s in the version information" % key)
        start = at + 2 * len(key) + 2
        while data[start:start + 2] == b"\0\0":
            start += 2
        end = start
        while data[end:end + 2] != b"\0\0":
            end += 2
        shown = data[start:end].decode("utf-16-le")
        if not shown.startswith(value):
            sys.exit("%s is %r, not %r" % (key, shown, value))
    for png in pngs:
        if open(png, "rb").read() not in data:
            sys.exit("the program's icon lacks the picture %s" % png)
    print("%s: a Windows GUI program with its version %s and %d icon pictures" %
          (exe, version, len(pngs)))


if __name__ == "__main__":
    main()

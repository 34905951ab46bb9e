#!/usr/bin/python3
"""Prints the parts of .xlsx files (zip containers) as "FILE-NUMBER PART SHA256" lines, the files
numbered from 1 in the order given and each one's parts in the order the container holds them,
for comparing files byte for byte.

Usage: xlsx_parts.py FILE...

The moments the writer stamps into docProps/core.xml (created, modified) are replaced by a fixed
text before the part is hashed; the zip entries' own times are not part of what is compared. No
other byte is changed.
"""

import hashlib
import re
import sys
import zipfile

STAMP = re.compile(rb"(<dcterms:(?:created|modified)[^>]*>)[^<]*(</dcterms:)")


def main():
    for number, path in enumerate(sys.argv[1:], start=1):
        with zipfile.ZipFile(path) as book:
            for info in book.infolist():
                data = book.read(info.filename)
                if info.filename == "docProps/core.xml":
                    data = STAMP.sub(rb"\1MOMENT\2", data)
                print(number, info.filename, hashlib.sha256(data).hexdigest())


if __name__ == "__main__":
    main()

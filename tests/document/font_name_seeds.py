#!/usr/bin/env python3
"""Seeds of fuzz_FontNameTable: the name tables of installed fonts, cut down.

    tests/document/font_name_seeds.py OUT_FOLDER [FONT_FOLDER ...]   (default /usr/share/fonts)

Reads every TrueType and OpenType font and each font of a collection (.ttf,
.otf, .ttc, .otc) and writes its 'name' table, as the system hands it over
for a font, into OUT_FOLDER under the SHA-1 of its bytes. The tables are cut
down to what the reader looks at: every record is kept (the reader walks them
all), but the strings of the names other than the family (1), the style (2),
the full name (4) and the typographic family (16) become empty, so that
licence texts and the like do not fill the corpus. Equal tables are written
once. Run it, fuzz, then minimise into the corpus with -merge=1
(docs/CONVENTIONS.md, "Fuzzing").
"""
import hashlib
import os
import struct
import sys

KEPT_NAMES = {1, 2, 4, 16}


def tables_of(font, offset):
    """The table directory of the font at offset: {tag: (offset, length)}."""
    _, count = struct.unpack_from(">IH", font, offset)
    tables = {}
    for i in range(count):
        tag, _, at, length = struct.unpack_from(">4sIII", font, offset + 12 + 16 * i)
        tables[tag] = (at, length)
    return tables


def fonts_in(data):
    """The offsets of the fonts in a font file (one, or each of a collection)."""
    if data[:4] == b"ttcf":
        (count,) = struct.unpack_from(">I", data, 8)
        return list(struct.unpack_from(">%dI" % count, data, 12))
    if data[:4] in (b"\x00\x01\x00\x00", b"OTTO", b"true"):
        return [0]
    return []


def cut_down(table):
    """The name table with the strings of names the reader skips emptied."""
    fmt, count, storage = struct.unpack_from(">HHH", table, 0)
    records, strings, placed = [], b"", {}
    for i in range(count):
        platform, encoding, language, name_id, length, offset = struct.unpack_from(">6H", table, 6 + 12 * i)
        text = table[storage + offset:storage + offset + length] if name_id in KEPT_NAMES else b""
        if text not in placed:
            placed[text] = len(strings)
            strings += text
        records.append((platform, encoding, language, name_id, len(text), placed[text]))
    # Format 1's language tags are dropped: none of them is read.
    head = struct.pack(">HHH", fmt, count, 6 + 12 * count + (2 if fmt == 1 else 0))
    body = b"".join(struct.pack(">6H", *r) for r in records)
    return head + body + (b"\x00\x00" if fmt == 1 else b"") + strings


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    folders = sys.argv[2:] or ["/usr/share/fonts"]
    os.makedirs(out, exist_ok=True)
    written = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if os.path.splitext(name)[1].lower() not in (".ttf", ".otf", ".ttc", ".otc"):
                    continue
                with open(os.path.join(root, name), "rb") as f:
                    data = f.read()
                for offset in fonts_in(data):
                    found = tables_of(data, offset).get(b"name")
                    if not found:
                        continue
                    at, length = found
                    table = cut_down(data[at:at + length])
                    digest = hashlib.sha1(table).hexdigest()
                    if digest in written:
                        continue
                    written.add(digest)
                    with open(os.path.join(out, digest), "wb") as f:
                        f.write(table)
    print("%d name tables written to %s" % (len(written), out))


if __name__ == "__main__":
    main()

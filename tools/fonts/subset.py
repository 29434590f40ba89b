#!/usr/bin/env python3
"""Cuts the UI font down to the characters the game can show.

    subset.py SOURCE_FONT OUTPUT_TTF ROOT...

Every character of the text files under each ROOT (tables, string tables, sources: .csv .json
.txt .h .cpp) is kept, with printable ASCII and the common CJK punctuation, so any text a player
enters or a number the game prints still has its glyphs. Needs fontTools (Debian's
python3-fonttools)."""
import logging
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

SUFFIXES = {".csv", ".json", ".txt", ".h", ".cpp"}
EXTRA = "".join(chr(c) for c in range(0x20, 0x7F)) + "，。！？：；、…—·“”‘’（）《》【】「」『』％＋－×÷　￥"


def characters(roots):
    chars = set(EXTRA)
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                chars.update(path.read_text(encoding="utf-8", errors="ignore"))
    return {c for c in chars if c.isprintable() or c == "\u3000"}


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    source, output, roots = sys.argv[1], sys.argv[2], sys.argv[3:]
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops are of no use here
    font = TTCollection(source).fonts[0] if source.lower().endswith(".ttc") else TTFont(source)
    options = subset.Options()
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.hinting = False  # SDL_ttf renders the outlines; the hints are most of a CJK font
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(ord(c) for c in characters(roots)))
    sub.subset(font)
    font.save(output)


if __name__ == "__main__":
    main()

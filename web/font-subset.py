#!/usr/bin/python3
"""The page's font: Noto Sans CJK SC cut down to the characters of every text the game can draw.

The texts are the string literals of the sources and the strings of the shipped JSON records (level
names, dialogs, ads' panels, achievements), read at build time, so a new text brings its characters
along. Printable ASCII is always kept (numbers, names typed in the editor). Run with Debian's python3,
whose fontTools (python3-fonttools) does the subsetting:

    font-subset.py SOURCE_DIR FONT.ttc OUTPUT.otf
"""
import json
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

FAMILY = "Noto Sans CJK SC"
# C and C++ string literals, with an optional u8 prefix; raw strings are not used for texts.
LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')


def json_strings(value, out):
    if isinstance(value, str):
        out.append(value)
    elif isinstance(value, dict):
        for k, v in value.items():
            out.append(k)
            json_strings(v, out)
    elif isinstance(value, list):
        for v in value:
            json_strings(v, out)


def texts(root):
    found = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix in (".cpp", ".h"):
            found.extend(LITERAL.findall(path.read_text(encoding="utf-8")))
    for path in sorted((root / "assets").rglob("*.json")):
        try:
            json_strings(json.loads(path.read_text(encoding="utf-8")), found)
        except (ValueError, UnicodeDecodeError) as e:
            sys.exit(f"font-subset: {path} is not JSON the game can read: {e}")
    return found


def face_index(collection_path):
    collection = TTCollection(str(collection_path), lazy=True)
    for i, font in enumerate(collection.fonts):
        if font["name"].getDebugName(1) == FAMILY:
            return i
    sys.exit(f"font-subset: {collection_path} has no face named {FAMILY}")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    root, source, output = map(pathlib.Path, sys.argv[1:])
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for text in texts(root):
        chars.update(c for c in text if ord(c) >= 0x20)
    # Characters the fallbacks of the renderer draw: the replacement character and the ellipsis.
    chars.update("\ufffd\u2026")
    options = subset.Options()
    options.font_number = face_index(source)
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = False
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(font)
    output.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(output), options)
    print(f"font-subset: {len(chars)} characters, {source.stat().st_size} bytes -> {output.stat().st_size} bytes")


if __name__ == "__main__":
    main()

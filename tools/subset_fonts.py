#!/usr/bin/env python3
"""Cuts the window's two fonts down to the characters the game's texts use, for the browser build.

The characters are those the window bakes: printable ASCII and every character of every JSON string
under the assets' text, scenes and resources folders. The glyphs kept draw exactly as in the full
fonts; the page downloads a fraction of them (VL Gothic alone is 4 MB).
"""
import argparse
import json
import pathlib
import sys

LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
JAPANESE = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"


def strings(value, out):
    if isinstance(value, str):
        out.update(ord(c) for c in value if ord(c) >= 0x20)
    elif isinstance(value, dict):
        for item in value.values():
            strings(item, out)
    elif isinstance(value, list):
        for item in value:
            strings(item, out)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--assets", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()
    try:
        from fontTools import subset
    except ImportError:
        sys.exit("subset_fonts.py needs fontTools (Debian: python3-fonttools; scripts/setup.sh web installs it)")
    points = set(range(0x20, 0x7F))
    for folder in ("text", "scenes", "resources"):
        for path in sorted((args.assets / folder).rglob("*.json")):
            strings(json.loads(path.read_text(encoding="utf-8")), points)
    args.out.mkdir(parents=True, exist_ok=True)
    for source, name in ((LATIN, "latin.ttf"), (JAPANESE, "japanese.ttf")):
        options = subset.Options()
        options.layout_features = []  # the atlas draws glyph by glyph: no shaping tables needed
        options.hinting = False
        options.notdef_outline = True
        font = subset.load_font(source, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=points)
        subsetter.subset(font)
        subset.save_font(font, str(args.out / name), options)
    print(f"{len(points)} characters kept")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Lists what the web page packs, as file_packager's SRC@DEST arguments: the content folder, the
font, and of the art package only the files the art catalogue names (with the pictures its
animation and tile definitions name), each at the path the game reads it from.

Usage: pack.py CONTENT_DIR FONT_FILE
"""
import json
import os
import sys


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def pictures_of(definition):
    """The pictures a definition file of the art package names (image=... or img=...)."""
    with open(definition, encoding="utf-8", errors="replace") as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            if key in ("image", "img") and value:
                yield value.split(",")[0].strip()


def main():
    content, font = sys.argv[1], sys.argv[2]
    catalogue = json.load(open(os.path.join(content, "art", "catalogue.json"), encoding="utf-8"))
    art = catalogue["art"]
    files = set()
    for name in strings(catalogue):
        path = os.path.normpath(os.path.join(art, name))
        if not path.startswith(art + os.sep) or not os.path.isfile(path):
            continue
        files.add(path)
        if path.endswith(".txt"):
            for picture in pictures_of(path):
                p = os.path.normpath(os.path.join(art, picture))
                if p.startswith(art + os.sep) and os.path.isfile(p):
                    files.add(p)
    args = [f"{os.path.abspath(content)}@/content", f"{font}@{font}"]
    args += [f"{f}@{f}" for f in sorted(files)]
    print("\n".join(args))


if __name__ == "__main__":
    main()

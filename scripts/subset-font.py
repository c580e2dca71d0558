#!/usr/bin/python3
"""The sheet's faces for the page, as web fonts: Debian 12's Liberation Sans, the very files the
desktop draws the sheet in, cut down to the characters the page can show and written as WOFF2.

Usage: subset-font.py [--hinting] [--list] OUTDIR

Writes OUTDIR/LiberationSans-Regular.woff2 and OUTDIR/LiberationSans-Bold.woff2 and prints
their sizes and what each holds.

The regular face draws the plain captions, the input fields, the note boxes and the two boxes,
and the rows' names, which the user types: a row's name is 8-bit text of the Windows-1252 code
page, so the face keeps every printable character of that page, whatever else the program's own
texts use. The bold face draws only the program's own words (the bold captions, the heading, the
Print button) and the results' figures; no name the user gives a row is bold.

The fonts' hinting programs are left out unless asked for (--hinting): a browser hints the
outlines itself, and the ones of Liberation Sans 1.07 run in full by Windows wipe out its capital
I at 11 pixels (toolkit/fonts.cpp); without them the WOFF2 is smaller too. Needs Debian's
python3-fonttools and python3-brotli (scripts/install-deps.sh web).
"""
import argparse
import glob
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
import layout_table_text  # noqa: E402

FACES = "/usr/share/fonts/truetype/liberation/LiberationSans-{}.ttf"

# What a figure on the sheet can show (numeric_field/value/fixed_point.cpp): digits, a sign, the
# decimal separator of the user's locale, the exponent, and the words for an infinite or
# undefined result. Results are bold.
FIGURE = "0123456789-+.,E" + "INFNAN"

# Where the program keeps the words the user can read: the sheet's table, the messages, the two
# boxes and the field, and the page around the sheet.
SOURCES = ["base/*.h", "calculator/*.cpp", "calculator/*.h", "toolkit/*.cpp", "numeric_field/*.cpp",
           "numeric_field/value/*.cpp"]
PAGE = ["calculator/web/*.html", "calculator/web/*.js"]


def windows_1252():
    """Every printable character of the Windows-1252 code page: what a row's name may hold."""
    chars = set()
    for code in range(0x20, 0x100):
        if code == 0x7F:
            continue
        try:
            chars.add(bytes([code]).decode("cp1252"))
        except UnicodeDecodeError:
            pass  # the five codes the page leaves undefined
    return chars


def without_comments(text):
    """C++ or JavaScript with its comments taken out, its string literals kept."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c in "\"'`":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def literals(text):
    """The text of every string literal of C++ source with no comments."""
    return re.findall(r'"((?:[^"\\\n]|\\.)*)"', text)


def program_texts():
    """Every character of the program's own words: the C++'s string literals, and the page's
    own files outside their comments."""
    chars = set()
    for pattern in SOURCES:
        for path in glob.glob(os.path.join(ROOT, pattern)):
            with open(path, encoding="utf-8") as f:
                for literal in literals(without_comments(f.read())):
                    chars.update(literal)
    for pattern in PAGE:
        for path in glob.glob(os.path.join(ROOT, pattern)):
            with open(path, encoding="utf-8") as f:
                text = f.read()
            text = re.sub(r"<!--.*?-->", "", text, flags=re.S) if path.endswith(".html") else without_comments(text)
            chars.update(text)
    return {c for c in chars if c.isprintable()}


def bold_texts(table):
    """What the sheet draws in bold: the bold captions and the heading, the button, the figures."""
    chars = set(FIGURE)
    for row in table["rows"]:
        if row["style"] in ("Bold", "TealBold", "Heading") or row["kind"] == "Button":
            chars.update(row["text"])
    return chars


def sheet_texts(table):
    chars = set(FIGURE)
    for row in table["rows"]:
        chars.update(row["text"])
    for note in table["notes"].values():
        chars.update(note["title"])
        for line in note["lines"]:
            chars.update(line)
    return chars


def write_face(face, chars, out, hinting):
    source = FACES.format(face)
    font = TTFont(source)
    cmap = font.getBestCmap()
    missing = sorted(c for c in chars if ord(c) not in cmap and c not in " \u00a0\u00ad")
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = hinting
    options.notdef_outline = True
    # Kerning and the other default features stay, as the desktop's text shaping uses them; so
    # do all the font's names, its copyright and licence among them.
    options.name_IDs = ["*"]
    options.name_legacy = True
    # FontForge's own time stamps, which no browser reads.
    options.drop_tables += ["FFTM"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in chars))
    subsetter.subset(font)
    target = os.path.join(out, f"LiberationSans-{face}.woff2")
    font.flavor = "woff2"
    font.save(target)
    return target, len(font.getBestCmap()), missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--hinting", action="store_true", help="keep the fonts' hinting programs")
    parser.add_argument("--list", action="store_true", help="print each face's characters")
    parser.add_argument("out")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    table = layout_table_text.read()
    regular = windows_1252() | sheet_texts(table) | program_texts()
    bold = bold_texts(table)
    for face, chars in (("Regular", regular), ("Bold", bold)):
        target, mapped, missing = write_face(face, chars, args.out, args.hinting)
        print(f"{target}: {os.path.getsize(target)} bytes, {mapped} characters"
              f"{', hinted' if args.hinting else ''}")
        if missing:
            print(f"  not in the face, drawn by the browser's fallback: {''.join(missing)!r}")
        if args.list:
            print("  " + "".join(sorted(chars)))


if __name__ == "__main__":
    main()

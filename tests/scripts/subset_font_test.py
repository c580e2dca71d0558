#!/usr/bin/python3
"""The page's web fonts (scripts/subset-font.py) and the layout table read as text
(scripts/layout_table_text.py).

The faces must draw every character the sheet can show, a row's name in any printable character
of Windows-1252, at the desktop face's widths; a table whose form the reader no longer knows
must fail rather than give a sheet with controls missing.
"""
import os
import subprocess
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import layout_table_text  # noqa: E402

DESKTOP_FACE = "/usr/share/fonts/truetype/liberation/LiberationSans-{}.ttf"


def kerning(font, pair):
    """How far the face's GPOS kerning moves the second character of `pair` toward the first."""
    cmap = font.getBestCmap()
    left, right = (cmap[ord(c)] for c in pair)
    gpos = font["GPOS"].table
    for record in gpos.FeatureList.FeatureRecord:
        if record.FeatureTag != "kern":
            continue
        for index in record.Feature.LookupListIndex:
            for sub in gpos.LookupList.Lookup[index].SubTable:
                sub = getattr(sub, "ExtSubTable", sub)
                if sub.LookupType != 2 or left not in sub.Coverage.glyphs:
                    continue
                if sub.Format == 1:
                    pairs = sub.PairSet[sub.Coverage.glyphs.index(left)].PairValueRecord
                    for p in pairs:
                        if p.SecondGlyph == right:
                            return getattr(p.Value1, "XAdvance", 0)
                else:
                    first = sub.ClassDef1.classDefs.get(left, 0)
                    second = sub.ClassDef2.classDefs.get(right, 0)
                    value = sub.Class1Record[first].Class2Record[second].Value1
                    if getattr(value, "XAdvance", 0):
                        return value.XAdvance
    return 0


class WebFonts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.TemporaryDirectory()
        subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "subset-font.py"), cls.out.name],
                       check=True, stdout=subprocess.DEVNULL)
        cls.faces = {face: TTFont(os.path.join(cls.out.name, f"LiberationSans-{face}.woff2"))
                     for face in ("Regular", "Bold")}
        cls.table = layout_table_text.read()

    @classmethod
    def tearDownClass(cls):
        cls.out.cleanup()

    def missing(self, face, text):
        cmap = self.faces[face].getBestCmap()
        return "".join(sorted({c for c in text if ord(c) not in cmap}))

    def test_each_face_holds_what_it_draws(self):
        rows = self.table["rows"]
        windows_1252 = bytes(c for c in range(0x20, 0x100) if c not in (0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D))
        notes = "".join(n["title"] + "".join(n["lines"]) for n in self.table["notes"].values())
        bold = "".join(r["text"] for r in rows if r["style"] in ("Bold", "TealBold", "Heading") or r["kind"] == "Button")
        cases = [
            ("Regular", "every printable Windows-1252 character, for a row's name", windows_1252.decode("cp1252")),
            ("Regular", "every caption and default figure", "".join(r["text"] for r in rows)),
            ("Regular", "the note boxes", notes),
            ("Regular", "the name box and the error box", "Customized Input Box New name OK Cancel "
             "'1E' is not a valid floating point value. Floating point overflow."),
            ("Bold", "the bold captions, the heading and Print", bold),
            ("Bold", "every figure a result can show", "-1234567890.5,E+308 INF NAN"),
        ]
        for face, what, text in cases:
            with self.subTest(face=face, what=what):
                self.assertEqual(self.missing(face, text), "")

    def test_widths_and_kerning_are_the_desktop_faces(self):
        for face, font in self.faces.items():
            desktop = TTFont(DESKTOP_FACE.format(face))
            desktop_cmap, cmap = desktop.getBestCmap(), font.getBestCmap()
            with self.subTest(face=face):
                self.assertEqual(font["head"].unitsPerEm, desktop["head"].unitsPerEm)
                for code, glyph in cmap.items():
                    self.assertEqual(font["hmtx"][glyph][0], desktop["hmtx"][desktop_cmap[code]][0], chr(code))
                # A pair the page shows keeps the desktop's kerning ("To" in "Total Tons" is kerned).
                for pair in ("To", "Te", "Ty"):
                    self.assertEqual(kerning(font, pair), kerning(desktop, pair), pair)
                    self.assertLess(kerning(font, pair), 0, pair)

    def test_the_faces_are_small(self):
        # The page's first visit is to weigh at most 150 KB compressed, program included.
        for face in self.faces:
            with self.subTest(face=face):
                self.assertLess(os.path.getsize(os.path.join(self.out.name, f"LiberationSans-{face}.woff2")), 20000)


class FaceMetrics(unittest.TestCase):
    def test_the_pages_layout_metrics_are_the_faces_own(self):
        # The page lays captions out from toolkit/web/face_metrics.cpp: a font that changed
        # under it would give labels other sizes than the desktop's.
        committed = os.path.join(ROOT, "toolkit", "web", "face_metrics.cpp")
        with tempfile.TemporaryDirectory() as scratch:
            made = os.path.join(scratch, "face_metrics.cpp")
            subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "subset-font.py"), "--metrics", made],
                           check=True)
            with open(made, encoding="utf-8") as a, open(committed, encoding="utf-8") as b:
                self.assertEqual(a.read(), b.read(), "run scripts/subset-font.py --metrics toolkit/web/face_metrics.cpp")


class TableReader(unittest.TestCase):
    def test_the_sheet_as_the_desktop_builds_it(self):
        table = layout_table_text.read()
        kinds = [r["kind"] for r in table["rows"]]
        self.assertEqual([kinds.count(k) for k in ("Field", "Label", "NoteBox", "Picture", "Button")], [72, 53, 3, 1, 1])
        intake = next(r for r in table["rows"] if r["name"] == "Intake")
        self.assertEqual((intake["left"], intake["top"], intake["width"], intake["height"], intake["text"],
                          intake["decimals"], intake["tabOrder"]), (200, 136, 36, 13, "2.50", 2, 0))
        names = layout_table_text.field_names(table)
        for field, name in (("Intake", "Daily DM Intake at, % of Body Weight"),
                            ("a1", "Current Head On-Hand, row 1, Head"),
                            ("i4", "Projected Forage Surplus (Deficit), Current Head On-Hand, DM Tons"),
                            ("h4", "Forages Available, Total Tons of Feed (DM) Available")):
            with self.subTest(field=field):
                self.assertEqual(names[field], name)

    def test_a_table_it_does_not_know_fails(self):
        with open(layout_table_text.TABLE, encoding="utf-8") as f:
            source = f.read()
        intake = '    field(&F::Intake,   "Intake",  {200, 136,  36, 13}, "2.50", Input, 2, 0),\n'
        self.assertIn(intake, source)
        cases = [
            ("a setting it does not know", source.replace('"Print", 60).noTabStop()', '"Print", 60).flashing()')),
            ("a row in another form", source.replace(intake, intake.replace("{200, 136,  36, 13}", "Box{200, 136, 36, 13}"))),
            ("a row missing", source.replace(intake, "")),
        ]
        for what, text in cases:
            with self.subTest(what=what), tempfile.NamedTemporaryFile("w", suffix=".cpp", encoding="utf-8") as f:
                f.write(text)
                f.flush()
                with self.assertRaises(layout_table_text.TableError):
                    layout_table_text.read(f.name)


if __name__ == "__main__":
    unittest.main()

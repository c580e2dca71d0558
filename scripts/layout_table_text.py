"""The sheet's layout table (calculator/layout_table.cpp), read as text.

The table's C++ names the sheet's controls by member of its window class, which brings the
whole sheet with it; what a tool outside the program needs of it (places, captions, styles,
the notes and how a field is named for a screen reader) is read from the source itself. A
table whose form this reader no longer knows fails loudly, with the line it could not read,
rather than giving a sheet with controls missing.
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "calculator", "layout_table.cpp")

KINDS = {"label": "Label", "field": "Field", "noteBox": "NoteBox", "picture": "Picture", "button": "Button"}

# A C++ string literal without escapes (the table has none); a string with one is refused.
STRING = r'"((?:[^"\\])*)"'

ROW = re.compile(
    r"^\s*(label|field|noteBox|picture|button)\(&F::(\w+),\s*" + STRING + r",\s*"
    r"\{\s*(-?\d+),\s*(-?\d+),\s*(-?\d+),\s*(-?\d+)\s*\}"
    r"(?:,\s*" + STRING + r")?"          # caption or a field's default text
    r"(?:,\s*(\w+),\s*(\d+),\s*(\d+))?"  # a field's group, decimals and tab order
    r"(?:,\s*(\d+))?"                    # a note box's or the button's tab order
    r"\)((?:\.\w+\(\))*),\s*$")

NAMING = re.compile(r"^\s*\{(\.field = &F::\w+.*)\},\s*$")
NAMING_PART = re.compile(r"\.(\w+) = (?:&F::(\w+)|(\d+))")

NOTE = re.compile(r"^\s*\{&F::(\w+),\s*" + STRING + r",\s*$")
NOTE_LINE = re.compile(r"^\s*\{?\s*" + STRING + r",?\s*(\}\}?,?)?\s*$")

# The chained settings a row may carry, as the table's builder names them.
SETTINGS = {
    "right": ("rightJustified", True), "autoSized": ("autoSize", True), "wrapped": ("wordWrap", True),
    "green": ("style", "Green"), "bold": ("style", "Bold"), "tealBold": ("style", "TealBold"),
    "heading": ("style", "Heading"), "renamesRow": ("click", "RenameRow"),
    "recalculates": ("click", "Recalculate"), "readOnly": ("readOnly", True), "noTabStop": ("tabStop", False),
}


class TableError(Exception):
    pass


def _section(lines, opening):
    """The lines of the array whose definition starts with `opening`, up to its closing '}};'."""
    for i, line in enumerate(lines):
        if opening in line:
            for j in range(i + 1, len(lines)):
                if lines[j].strip() == "}};":
                    return lines[i + 1:j]
            break
    raise TableError(f"no {opening!r} in {TABLE}")


def _code_lines(section):
    return [l for l in section if l.strip() and not l.strip().startswith("//")]


def read(path=TABLE):
    """The table as a dict: rows (in creation order), naming (by field) and notes (by box)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")

    rows = []
    for line in _code_lines(_section(lines, "kSheetLayout = {{")):
        m = ROW.match(line)
        if not m:
            raise TableError(f"a layout row this reader does not know: {line.strip()}")
        (builder, member, name, left, top, width, height, text, group, decimals, tab, tab2,
         chained) = m.groups()
        row = {
            "kind": KINDS[builder], "member": member, "name": name,
            "left": int(left), "top": int(top), "width": int(width), "height": int(height),
            "text": text or "", "group": group or "None", "decimals": int(decimals or 0),
            "tabOrder": int(tab or tab2 or 0), "rightJustified": False, "autoSize": False,
            "wordWrap": False, "style": "Plain", "click": "None", "readOnly": False, "tabStop": True,
        }
        for setting in re.findall(r"\.(\w+)\(\)", chained):
            if setting not in SETTINGS:
                raise TableError(f"a setting this reader does not know: .{setting}() in {line.strip()}")
            key, value = SETTINGS[setting]
            row[key] = value
        rows.append(row)

    naming = {}
    for line in _code_lines(_section(lines, "kFieldNaming = {{")):
        m = NAMING.match(line)
        if not m:
            raise TableError(f"a field's naming this reader does not know: {line.strip()}")
        parts = {k: (member if member else int(number)) for k, member, number in NAMING_PART.findall(m.group(1))}
        naming[parts["field"]] = parts

    notes = {}
    current = None
    for line in _code_lines(_section(lines, "kNoteTexts = {{")):
        m = NOTE.match(line)
        if m:
            current = {"title": m.group(2), "lines": []}
            notes[m.group(1)] = current
            continue
        m = NOTE_LINE.match(line)
        if not m or current is None:
            raise TableError(f"a note's line this reader does not know: {line.strip()}")
        current["lines"].append(m.group(1))

    counts = {k: sum(1 for r in rows if r["kind"] == k) for k in KINDS.values()}
    fields = [r["member"] for r in rows if r["kind"] == "Field"]
    if len(rows) != 130 or set(naming) != set(fields) or len(notes) != counts["NoteBox"]:
        raise TableError(f"the table read as {counts}, {len(naming)} fields named and {len(notes)} notes: "
                         "not the sheet this reader knows")
    return {"rows": rows, "naming": naming, "notes": notes}


def name_part(caption):
    """A caption as a part of a field's name (calculator/accessible_names.cpp): blanks run
    together, no accelerator marks, no trailing arrow or colon."""
    text = " ".join(caption.replace("&&", "\0").replace("&", "").replace("\0", "&").split())
    for tail in ("->", ":"):
        if text.endswith(tail):
            text = text[: -len(tail)].strip()
    return text


def field_names(table):
    """Every field's name for a screen reader, as the desktop gives it to a fresh sheet (no row
    named yet): "Current Head On-Hand, row 1, Head"."""
    captions = {r["member"]: r["text"] for r in table["rows"] if r["kind"] == "Label"}
    part = lambda member: name_part(captions[member]) if member else ""
    names = {}
    for field, n in table["naming"].items():
        parts = [part(n.get("block"))]
        parts.append(f"row {n['rowNumber']}" if n.get("rowNumber", 0) > 0 else part(n.get("row")))
        parts.append(" ".join([part(n.get("column")), part(n.get("columnBelow"))]).strip())
        names[field] = ", ".join(p for p in parts if p)
    return names


def row_label_names(table):
    """A numbered row's description label for a screen reader: "Current Head On-Hand, row 1
    name: none" while the row is unnamed."""
    captions = {r["member"]: r["text"] for r in table["rows"] if r["kind"] == "Label"}
    names = {}
    for n in table["naming"].values():
        if n.get("rowNumber", 0) > 0:
            names[n["row"]] = f"{name_part(captions[n['block']])}, row {n['rowNumber']} name: none"
    return names

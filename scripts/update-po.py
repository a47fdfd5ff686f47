#!/usr/bin/env python3
"""Extracts the game's texts into the message catalogue template and keeps the translations in step.

The message ids are the texts as the code writes them: every string literal of src/ that holds Chinese,
every literal marked N_("...") (texts written in English), and the texts of the assets that are shown
(achievement descriptions, the privacy and age panels). Left out: the engine (it holds no game text),
log lines and the command line's help. A composed text is a fmt pattern ("世界 {}").

Usage:
  update-po.py [ROOT]            write po/glide-marble.pot and merge it into every po/*.po (msgmerge)
  update-po.py --check [ROOT]    change nothing; exit 1 when the template is not the one the sources
                                 give, or a catalogue lacks an entry of it or a translation of one
                                 (each such msgid is printed)
"""
import json
import pathlib
import re
import subprocess
import sys
import tempfile

POT_NAME = "glide-marble.pot"
# Literals on lines that write to the log or build the command line's help are not drawn.
NOT_DRAWN = re.compile(r"\b(Log::\w+|ShowLog|CLI::App|add_option|add_flag|throw\b)")
CJK = re.compile(r"[\u3000-\u9fff\uff00-\uffef]")
# N_("..."), and the first argument of the editor's reports (its messages are written in English).
# C_("context", "..."): an id in a context, kept as gettext keys it ("context\x04id").
CONTEXT = re.compile(r'\bC_\(\s*"((?:[^"\\\n]|\\.)*)"\s*,\s*$')
MARKED = re.compile(r"(\bN_\(|\bEditorStatus::(?:Error|Warning|Info)F?\()\s*$")


def strip_comments(text):
    """The source with comments blanked (newlines kept, so line numbers stay) and literals intact."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i : j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'", "r": "\r", "0": "\0"}


def unescape(body):
    out, i = [], 0
    while i < len(body):
        if body[i] == "\\" and i + 1 < len(body):
            out.append(ESCAPES.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


LITERAL = re.compile(r'(?<![\w\'])"((?:[^"\\\n]|\\.)*)"')
JOIN = re.compile(r'\s*"((?:[^"\\\n]|\\.)*)"')


def source_texts(root):
    """(text, "file:line") of every drawn literal of the sources, adjacent literals joined."""
    found = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        if rel.startswith("src/engine/"):
            continue
        text = strip_comments(path.read_text(encoding="utf-8"))
        lines = text.split("\n")
        starts = [0]
        for line in lines:
            starts.append(starts[-1] + len(line) + 1)
        pos = 0
        while True:
            m = LITERAL.search(text, pos)
            if not m:
                break
            body, end = m.group(1), m.end()
            while True:
                more = JOIN.match(text, end)
                if not more:
                    break
                body += more.group(1)
                end = more.end()
            pos = end
            line_no = next(k for k in range(len(starts)) if starts[k + 1] > m.start()) + 1
            line = lines[line_no - 1]
            value = unescape(body)
            before = text[: m.start()][-80:]
            marked = bool(MARKED.search(before))
            context = CONTEXT.search(before)
            if not marked and (not CJK.search(value) or NOT_DRAWN.search(line)):
                continue
            if context:
                value = unescape(context.group(1)) + "\x04" + value
            if value.strip():
                # Files only, as xgettext --add-location=file writes them: moving a line changes nothing.
                found.append((value, rel))
    return found


def asset_texts(root):
    found = []
    achievements = root / "assets" / "achievements.json"
    if achievements.exists():
        for entry in json.loads(achievements.read_text(encoding="utf-8")):
            if entry.get("description"):
                found.append((entry["description"], "assets/achievements.json"))
    for panel in sorted((root / "assets" / "Ad" / "Panels").glob("*.json")):
        for entry in json.loads(panel.read_text(encoding="utf-8")).get("configs", []):
            if entry.get("content"):
                found.append((entry["content"], panel.relative_to(root).as_posix()))
    return found


def po_string(s):
    escaped = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t")
    if "\n" not in escaped:
        return f'"{escaped}"'
    parts = escaped.split("\n")
    lines = [p + "\\n" for p in parts[:-1]] + ([parts[-1]] if parts[-1] else [])
    return '""\n' + "\n".join(f'"{p}"' for p in lines)


def template(root):
    order, refs = [], {}
    for text, ref in source_texts(root) + asset_texts(root):
        if text not in refs:
            order.append(text)
            refs[text] = []
        if ref not in refs[text]:
            refs[text].append(ref)
    out = [
        "# The texts Glide Marble draws: the message ids, written in Chinese (the editor's in English).",
        "# Made by scripts/update-po.py from the sources and assets; do not edit by hand.",
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: glide-marble\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        "",
    ]
    for text in order:
        out.append("#: " + " ".join(refs[text]))
        if "{" in text:
            out.append("#, c++-format")
        if "\x04" in text:
            context, text_only = text.split("\x04", 1)
            out.append("msgctxt " + po_string(context))
            out.append("msgid " + po_string(text_only))
            out.append('msgstr ""')
            out.append("")
            continue
        out.append("msgid " + po_string(text))
        out.append('msgstr ""')
        out.append("")
    return "\n".join(out), order


def read_po(path):
    """msgid -> (msgstr, fuzzy) of a .po file, through msgcat's normal form so the parsing is simple."""
    normal = subprocess.run(["msgcat", "--no-wrap", "--sort-output", str(path)], capture_output=True, text=True,
                            check=True).stdout
    entries, fuzzy = {}, False
    field, cur = None, {"msgctxt": "", "msgid": "", "msgstr": ""}

    def finish():
        if cur["msgid"]:
            key = cur["msgctxt"] + "\x04" + cur["msgid"] if cur["msgctxt"] else cur["msgid"]
            entries[key] = (cur["msgstr"], fuzzy)

    for line in normal.split("\n") + [""]:
        if not line.strip():
            finish()
            cur, field, fuzzy = {"msgctxt": "", "msgid": "", "msgstr": ""}, None, False
        elif line.startswith("#,"):
            fuzzy = fuzzy or "fuzzy" in line
        elif line.startswith("#"):
            continue
        elif line.startswith("msgctxt ") or line.startswith("msgid ") or line.startswith("msgstr "):
            field, rest = line.split(" ", 1)
            cur[field] = unescape(rest.strip()[1:-1])
        elif line.startswith('"') and field:
            cur[field] += unescape(line.strip()[1:-1])
    return entries


def own_language(po, msgid):
    """Whether a message id is written in the catalogue's own language: its msgstr is then the msgid."""
    chinese = bool(CJK.search(msgid))
    return chinese if po.stem == "zh" else po.stem == "en" and not chinese


def fill_own_language(po):
    """Gives every untranslated entry whose id is already in the catalogue's language that id as its text."""
    blocks = po.read_text(encoding="utf-8").split("\n\n")
    out = []
    for block in blocks:
        lines = block.split("\n")
        starts = [i for i, l in enumerate(lines) if l.startswith("msgid ")]
        strs = [i for i, l in enumerate(lines) if l.startswith("msgstr ")]
        if len(starts) == 1 and len(strs) == 1 and not any(l.startswith("#~") for l in lines):
            a, b = starts[0], strs[0]
            msgid = "".join(unescape(l.split(" ", 1)[1].strip()[1:-1] if l.startswith("msgid ") else l.strip()[1:-1])
                            for l in lines[a:b])
            rest = [l for l in lines[b + 1 :] if not l.startswith('"')]
            empty = lines[b] == 'msgstr ""' and len(rest) == len(lines) - b - 1
            fuzzy = any(l.startswith("#,") and "fuzzy" in l for l in lines[:a])
            # msgmerge's guess from a similar id is no use where the id is the text itself.
            if msgid and (empty or fuzzy) and own_language(po, msgid):
                head = [l for l in lines[:b] if not (l.startswith("#,") and l.replace("fuzzy", "").strip(" ,#") == "")]
                head = [l.replace("fuzzy, ", "").replace(", fuzzy", "") if l.startswith("#,") else l for l in head]
                lines = head + ["msgstr " + po_string(msgid)] + rest
        out.append("\n".join(lines))
    po.write_text("\n\n".join(out), encoding="utf-8")


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    root = pathlib.Path(args[0] if args else ".").resolve()
    po_dir = root / "po"
    pot_text, ids = template(root)
    pot = po_dir / POT_NAME
    catalogues = sorted(po_dir.glob("*.po"))
    if not check:
        pot.write_text(pot_text, encoding="utf-8")
        for po in catalogues:
            subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-wrap", str(po), str(pot)],
                           check=True)
            # Texts the sources no longer have leave the catalogue (git keeps their history).
            subprocess.run(["msgattrib", "--no-obsolete", "--no-wrap", "-o", str(po), str(po)], check=True)
            fill_own_language(po)
        print(f"{pot.relative_to(root)}: {len(ids)} messages; merged into " +
              ", ".join(p.name for p in catalogues))
        return 0

    faults = 0
    if not pot.exists() or pot.read_text(encoding="utf-8") != pot_text:
        stored = set(read_po(pot)) if pot.exists() else set()
        for text in ids:
            if text not in stored:
                print(f"{pot.relative_to(root)}: lacks {po_string(text)} (run scripts/update-po.py)")
        for text in sorted(stored - set(ids)):
            print(f"{pot.relative_to(root)}: holds {po_string(text)}, which the sources no longer have")
        print(f"{pot.relative_to(root)} is not what scripts/update-po.py makes from the sources")
        faults += 1
    for po in catalogues:
        entries = read_po(po)
        for text in ids:
            got = entries.get(text)
            if got is None:
                print(f"{po.relative_to(root)}: no entry for msgid {po_string(text)}")
                faults += 1
            elif not got[0] or got[1]:
                print(f"{po.relative_to(root)}: no translation{' (fuzzy)' if got[1] else ''} for msgid {po_string(text)}")
                faults += 1
            elif text.count("{") != got[0].count("{"):
                print(f"{po.relative_to(root)}: the placeholders of msgid {po_string(text)} differ in its translation")
                faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes DeadKeyData.cpp: the dead-key compose tables as compiled-in 16-bit words.

Each record is one word (low byte: length of the result, high byte: length of the sequence), the
result units, then the sequence units (a combining mark, then the base letter); a 0 word ends a
table. The results come from Unicode canonical composition, with the exceptions the keyboards
keep (see EXCEPTIONS below). Run: python3 make_compose_tables.py > DeadKeyData.cpp
"""
import unicodedata

AEIOU = "AEIOUaeiou"
ANO = "ANOano"

# Per table: a list of (mark, spacing characters, base letters).
TABLES = {
    "A": [("\u0302", "^", AEIOU), ("\u0301", "\u00b4", AEIOU), ("\u0308", "\u00a8", AEIOU + "y"),
          ("\u0303", "~", ANO), ("\u0300", "`", AEIOU), ("\u0327", "\u00b8", "Cc")],
    "B": [("\u0302", "^", AEIOU), ("\u0328", "\u02db", "AEae"), ("\u0307", "\u02d9", "Zz"),
          ("\u030c", "\u02c7", "CDEGNRSTZcegnrstz"), ("\u0306", "\u02d8", ""), ("\u030a", "\u00b0", "Uu"),
          ("\u0301", "\u00b4", "CNSZcnszAEIOUYaeiouy"), ("\u030b", "\u02dd", "OUou"),
          ("\u0308", "\u00a8", AEIOU), ("\u0327", "\u00b8", "CSTcst")],
    "C": [("\u0302", "^", AEIOU), ("\u0301", "\u00b4", AEIOU), ("\u0308", "\u00a8", AEIOU),
          ("\u0300", "`", AEIOU), ("\u0303", "~", ANO)],
    "D": [("\u0302", "^", AEIOU), ("\u0301", "\u00b4", AEIOU), ("\u0308", "\u00a8", AEIOU),
          ("\u0300", "`", AEIOU), ("\u030c", "\u02c7", AEIOU), ("\u0304", "\u00af", AEIOU),
          ("\u0303", "~", ANO), ("\u0307", "\u02d9", "AEIOUaeou")],
    "E": [("\u0301", "\u00b4", AEIOU), ("\u0300", "`", AEIOU), ("\u0302", "^", AEIOU),
          ("\u0304", "\u00af", AEIOU), ("\u0303", "~", ANO), ("\u030c", "\u02c7", "CSZcsz"),
          ("\u0326", "\u00b8", "GKLNRgklnr"), ("\u0328", "\u02db", "AEIUaeiu"), ("\u0307", "\u02d9", "Ee")],
    "F": [("\u0301", "\u00b4", ["A", "E", "I", "N", "O", "U", "a", "e", "i", "n", "o", "u",
                                "E\u0323", "O\u0323", "e\u0323", "o\u0323"]),
          ("\u0300", "`", ["E", "N", "O", "e", "n", "o", "E\u0323", "O\u0323", "e\u0323", "o\u0323"]),
          ("\u0323", "\u0323", list("EOeo\u00c9\u00c8\u00d3\u00d2\u00e9\u00e8\u00f3\u00f2"))],
    "G": [("\u0302", "^", "ACEGHIJOUWYaceghijouwy"), ("\u0306", "\u02d8", "Uu"),
          ("\u0301", "\u00b4", "AEIOUWYaeiouwy"), ("\u0308", "\u00a8", "AEIOUWYaeiouwy"),
          ("\u0300", "`", "AEIOUWYaeiouwy"), ("\u0303", "~", ANO), ("\u0327", "\u00b8", "Cc")],
    "H": [(m, s, "A\u0102\u00c2E\u00caIO\u00d4\u01a0U\u01afYa\u0103\u00e2e\u00eaio\u00f4\u01a1u\u01b0y")
          for m, s in (("\u0341", "\u00b4"), ("\u0303", "~"), ("\u0309", "\u02c0"), ("\u0340", "`"),
                       ("\u0323", "\u0323"))],
    "I": [("\u0384", "\u00b4\u0060", "\u0391\u0395\u0397\u0399\u039f\u03a5\u03a9\u03b1\u03b5\u03b7\u03b9\u03bf\u03c5\u03c9\u03ca\u03cb"),
          ("\u0308", "\u00a8", "\u0399\u03a5\u03b9\u03c5\u03af\u03cd")],
}

# Which keyboard ids use which table, in the order of the ids.
USERS = {"A": [1, 3, 4, 5, 6], "B": [14, 21, 22, 23, 24, 29], "C": [15, 16], "D": [17, 18, 41],
         "E": [30, 31], "F": [38], "G": [39, 40], "H": [45], "I": [46]}

CEDILLA_BELOW = dict(zip("GKLNRgklnr", "\u0122\u0136\u013b\u0145\u0156\u0123\u0137\u013c\u0146\u0157"))


def compose(table, mark, base):
    if table == "F":
        # A letter with a dot below keeps the dot after the accented letter; the dot itself follows.
        if mark == "\u0323":
            return base + "\u0323"
        if base.endswith("\u0323"):
            return unicodedata.normalize("NFC", base[0] + mark) + "\u0323"
    if mark == "\u0307" and base in "AOUaou":
        return base + mark
    if mark == "\u0300" and base in "Nn":
        return base + mark
    if mark == "\u0326":
        return CEDILLA_BELOW[base]
    canonical = {"\u0341": "\u0301", "\u0340": "\u0300", "\u0384": "\u0301"}.get(mark, mark)
    if table == "I":
        special = {("\u0301", "\u03ca"): "\u0390", ("\u0301", "\u03cb"): "\u03b0",
                   ("\u0308", "\u03af"): "\u0390", ("\u0308", "\u03cd"): "\u03b0"}
        if (canonical, base) in special:
            return special[(canonical, base)]
    result = unicodedata.normalize("NFC", base + canonical)
    if len(result) != 1:
        raise SystemExit("no composition for %r %r" % (mark, base))
    return result


def words(table):
    out = []
    for mark, spacings, bases in TABLES[table]:
        for spacing in spacings:
            out.append([spacing, mark])
        for base in bases:
            out.append([compose(table, mark, base), mark + base])
    flat = []
    for result, sequence in out:
        flat.append(len(result) | (len(sequence) << 8))
        flat.extend(ord(c) for c in result + sequence)
    flat.append(0)
    return flat


def main():
    print("// Dead-key compose tables: written by make_compose_tables.py beside this file; do not edit.")
    print("// clang-format off")
    print("// Per record: a word with the result's length (low byte) and the sequence's (high byte),")
    print("// the result, then the sequence (a combining mark and a base letter); 0 ends a table.")
    print('#include "ui/keyboard/KeyMapData.h"\n')
    print("namespace keyboard_data {\nnamespace {\n")
    for name in TABLES:
        data = words(name)
        print("constexpr uint16_t kCompose%s[] = {" % name)
        for i in range(0, len(data), 14):
            print("    " + ", ".join("0x%04X" % w for w in data[i:i + 14]) + ",")
        print("};\n")
    print("}  // namespace\n")
    print("std::span<const uint16_t> ComposeWords(int keyboardId)\n{")
    print("    switch (keyboardId) {")
    for name, ids in USERS.items():
        print("    " + " ".join("case %d:" % i for i in ids) + " return kCompose%s;" % name)
    print("    default: return {};\n    }\n}\n")
    print("}  // namespace keyboard_data")


main()

#!/usr/bin/env python3
"""Writes the compiled-in character mapping tables of the thirty encodings.

Standard code pages (1, 3, 4, 5, 7, 15, 17, 20, 21, 22, 30) come from the system's iconv (glibc),
with the program's own changes applied; the font encodings (2, 6, 8, 11-14, 16, 18, 19, 23-29) are
designed here for the Unicode fonts that stand in for the program's script faces (see
platform/font/FaceSubstitution.cpp): a code is the Unicode value of the character its glyph shows
(a presentation form for a contextual form, a precomposed letter where Unicode has one), so the
glyph-level text device draws it from the font's own character map. Glyphs that Unicode has no
character for (a stressed Cyrillic vowel, a Yoruba vowel with dot and tone, a shadda with its
vowel, a mark moved for a tall or deep letter) get private-use codes, listed with the characters
that draw them in each table's glyph list. Codes 256, 257 and 258 are the line-break pair codes
and the U+200B placeholder, so the letters U+0100..U+0102 move to private-use codes as well.

Table words: flags (32-bit, low half first), the pair code P, then records: code, (entry flags << 8)
| unit count, units. Glyph list words: code, raise (signed, thousandths of the em), unit count,
units.

Usage: gen_codepages.py [output folder]   (default: the repository's foundation/ folder)
"""

import argparse
import ctypes
import os
import unicodedata

# ---------------------------------------------------------------------------------------------
# iconv through the C library, so that the tables agree with the converter the tests compare with.

_libc = ctypes.CDLL("libc.so.6", use_errno=True)
_libc.iconv_open.restype = ctypes.c_void_p
_libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
_libc.iconv.restype = ctypes.c_size_t
_libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
_libc.iconv_close.argtypes = [ctypes.c_void_p]


class Iconv:
    def __init__(self, charset, to="UTF-16LE"):
        self.to_utf16 = to == "UTF-16LE"
        self.cd = _libc.iconv_open(to.encode(), charset.encode())
        if self.cd in (None, ctypes.c_void_p(-1).value):
            raise SystemExit("iconv has no " + charset)

    def decode(self, data):
        """The output of converting `data`: UTF-16 units, or bytes when converting to a code page;
        None when iconv refuses or does not use every byte."""
        _libc.iconv(self.cd, None, None, None, None)
        inbuf = ctypes.create_string_buffer(bytes(data), len(data))
        outbuf = ctypes.create_string_buffer(32)
        ip = ctypes.c_char_p(ctypes.addressof(inbuf))
        op = ctypes.c_char_p(ctypes.addressof(outbuf))
        il = ctypes.c_size_t(len(data))
        ol = ctypes.c_size_t(32)
        r = _libc.iconv(self.cd, ctypes.byref(ip), ctypes.byref(il), ctypes.byref(op), ctypes.byref(ol))
        if r == ctypes.c_size_t(-1).value or il.value != 0:
            return None
        # A stateful converter may still hold output.
        r = _libc.iconv(self.cd, None, None, ctypes.byref(op), ctypes.byref(ol))
        raw = outbuf.raw[:32 - ol.value]
        if not self.to_utf16:
            return tuple(raw)
        return tuple(int.from_bytes(raw[i:i + 2], "little") for i in range(0, len(raw), 2))


# ---------------------------------------------------------------------------------------------
# Table building.

DECODE_ONLY = 1
ENCODE_ONLY = 2
NEITHER = 3
DESCENDER = 0x04
ASCENDER = 0x08
MARK_LOWERED = 0x10  # alternative of a mark below the letter, used after a tall or deep letter
MARK_RAISED = 0x20   # alternative of a mark above the letter
INITIAL = 0x80
FINAL = 0x40
MEDIAL = 0xC0

H_CONTEXTUAL = 0x10
H_MARK_VARIANTS = 0x20
H_FIRST_DECODES = 0x40
H_PAIR_LIGATURE = 0xC00
H_DOUBLE_BYTE = 0x600
H_LINE_PAIRS = 0x100000

UNDEFINED = 0xFFFF


def units(text):
    """UTF-16 units of a Python string (all our characters are in the BMP)."""
    out = []
    for ch in text:
        cp = ord(ch)
        assert cp < 0x10000, hex(cp)
        out.append(cp)
    return tuple(out)


class Table:
    def __init__(self, number, flags, pair):
        self.number = number
        self.flags = flags
        self.pair = pair
        self.records = []  # (code, seq, flags); the decoding ones are sorted by code on output
        self.glyphs = {}   # code -> (raise, seq) for codes that do not draw as themselves

    def add(self, code, seq, flags=0):
        if isinstance(seq, str):
            seq = units(seq)
        assert 0 < len(seq) <= 255 and 0 <= code <= 0xFFFF
        self.records.append((code, tuple(seq), flags))

    def draw(self, code, seq, raise_=0):
        if isinstance(seq, str):
            seq = units(seq)
        self.glyphs[code] = (raise_, tuple(seq))

    def codes_of(self, seq):
        if isinstance(seq, str):
            seq = units(seq)
        return [c for c, s, f in self.records if s == seq and (f & 3) != DECODE_ONLY]

    def has_seq(self, seq):
        return bool(self.codes_of(seq))

    def words(self):
        # Records that decode come in code order (the code index is searched by halving);
        # encode-only ones follow. Records of one code keep the order they were added in.
        decoding = [r for r in self.records if (r[2] & 3) != ENCODE_ONLY]
        encoding = [r for r in self.records if (r[2] & 3) == ENCODE_ONLY]
        decoding.sort(key=lambda r: r[0])
        out = [self.flags & 0xFFFF, self.flags >> 16, self.pair]
        for code, seq, flags in decoding + encoding:
            out += [code, (flags << 8) | len(seq)] + list(seq)
        return out

    def glyph_words(self):
        out = []
        for code in sorted(self.glyphs):
            raise_, seq = self.glyphs[code]
            out += [code, raise_ & 0xFFFF, len(seq)] + list(seq)
        return out


def add_line_breaks(t, cr_code=None, both_ways_cr=False):
    """The rows every single-byte table shares: controls, line breaks, the pair and placeholder codes."""
    p = t.pair
    for code in range(32):
        if code in (10, 13):
            continue
        t.add(code, (code,))
    t.add(10, (0x2029,), DECODE_ONLY)
    t.add(13, (0x2029,), 0 if both_ways_cr else DECODE_ONLY)
    t.add(p, (0x2029,))
    t.add(p + 1, (0x2029,), DECODE_ONLY)
    t.add(p + 2, (0x200B,))
    target = 13 if both_ways_cr else p
    for seq in ((13, 10), (10, 13), (10,), (13,)):
        t.add(target, seq, ENCODE_ONLY)
    t.draw(p + 2, ())


# ---------------------------------------------------------------------------------------------
# Standard code pages.

STRESSED_VOWELS = "аеёиоуыэюяіє" + "аеёиоуыэюяіє".upper()  # 24 vowels that take the stress accent


def single_byte_from_iconv(number, charset, changes, p=256, cr_both_ways=False, del_char=0x7F,
                           decode_only=()):
    t = Table(number, H_LINE_PAIRS, p)
    conv = Iconv(charset)
    add_line_breaks(t, both_ways_cr=cr_both_ways)
    for byte in range(32, 256):
        if byte == 127:
            seq = (del_char,)
        elif byte in changes:
            seq = (changes[byte],)
        else:
            seq = conv.decode(bytes([byte])) or (UNDEFINED,)
        flags = DECODE_ONLY if seq == (UNDEFINED,) or byte in decode_only else 0
        t.add(byte, seq, flags)
    return t


def double_byte_from_iconv(number, charset):
    t = Table(number, H_DOUBLE_BYTE | H_LINE_PAIRS, 128)
    conv = Iconv(charset)
    for code in range(128):
        t.add(code, (code,))  # 10 and 13 stand for themselves
    t.add(128, (0x2029,))
    t.add(129, (0x2029,), DECODE_ONLY)
    t.add(130, (0x200B,))
    t.add(128, (13, 10), ENCODE_ONLY)
    t.add(128, (10, 13), ENCODE_ONLY)
    t.draw(130, ())
    # Single bytes above the pair codes that the code page has (half-width katakana in 932).
    for byte in range(131, 256):
        seq = conv.decode(bytes([byte]))
        if seq and len(seq) == 1:
            t.add(byte, seq)
    doubles = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x21, 0x100):
            seq = conv.decode(bytes([lead, trail]))
            if seq and len(seq) == 1:
                doubles.append((lead << 8 | trail, seq))
    # Of several codes for one character, only the one iconv writes is written; the others decode.
    count = {}
    for code, seq in doubles:
        count[seq] = count.get(seq, 0) + 1
    back = Iconv("UTF-16LE", to=charset)
    for code, seq in doubles:
        flags = 0
        if count[seq] > 1:
            written = back.decode(b"".join(u.to_bytes(2, "little") for u in seq))
            if written != (code >> 8, code & 0xFF):
                flags = DECODE_ONLY
        t.add(code, seq, flags)
    return t


def standard_tables():
    tables = {}
    tables[1] = single_byte_from_iconv(1, "CP437", {}, del_char=0x2302)
    tables[3] = single_byte_from_iconv(3, "CP437", {0x84: 0xE3, 0x8E: 0xC3, 0x94: 0xF5, 0x99: 0xD5},
                                       del_char=0x2302)
    tables[4] = single_byte_from_iconv(4, "MACINTOSH", {0xBD: 0x2126, 0xDB: 0xA4}, cr_both_ways=True)
    tables[5] = single_byte_from_iconv(5, "CP1252", {0x80: UNDEFINED, 0x8E: UNDEFINED, 0x9E: UNDEFINED})
    latin_letters = [c for c in range(0x41, 0x5B)] + [c for c in range(0x61, 0x7B)]
    t7 = single_byte_from_iconv(7, "CP1251", {}, decode_only=latin_letters)
    for vowel in STRESSED_VOWELS:
        plain = t7.codes_of(vowel)
        assert len(plain) == 1, vowel
        t7.add(plain[0], units(vowel) + (0x301,), ENCODE_ONLY)
    tables[7] = t7
    tables[15] = single_byte_from_iconv(15, "CP1250", {0x80: UNDEFINED, 0x83: 0x192, 0x88: 0x302, 0x98: 0x2DC})
    tables[17] = single_byte_from_iconv(17, "CP1254", {0x80: UNDEFINED, 0x8E: UNDEFINED, 0x9E: UNDEFINED})
    tables[30] = single_byte_from_iconv(30, "CP1253", {0x80: UNDEFINED})
    tables[20] = double_byte_from_iconv(20, "CP932")
    tables[21] = double_byte_from_iconv(21, "CP949")
    tables[22] = double_byte_from_iconv(22, "CP936")
    return tables


# ---------------------------------------------------------------------------------------------
# Font encodings.

ASCII = "".join(chr(c) for c in range(0x20, 0x7F))
ASCII_LETTERS = "".join(chr(c) for c in range(0x41, 0x5B)) + "".join(chr(c) for c in range(0x61, 0x7B))
LATIN1 = "".join(chr(c) for c in range(0xA0, 0x100))
LATIN1_SYMBOLS = "".join(ch for ch in LATIN1 if not unicodedata.category(ch).startswith("L")) + "µ"
WIN_PUNCT = "€‚„…†‡‰‹›‘’“”•–—™ˆ˜"
WIN_LETTERS = "ƒŠŒŽšœžŸ"
# Letters that Unicode puts where the pair codes are: they take private-use codes.
RELOCATED = {0x100: 0xE100, 0x101: 0xE101, 0x102: 0xE102}


class FontTable(Table):
    """A 16-bit font encoding: every character is written at its own Unicode value."""

    def __init__(self, number, flags=H_LINE_PAIRS, del_char=0x7F, cr_both_ways=False):
        super().__init__(number, flags, 256)
        add_line_breaks(self, both_ways_cr=cr_both_ways)
        self.add(127, (del_char,), DECODE_ONLY if del_char != 0x7F else 0)
        if del_char not in (0x7F, UNDEFINED):
            self.draw(127, (del_char,))
        self.next_private = 0xE000

    def letter(self, ch, flags=0, decompositions=True):
        """One character at its own code, with the decomposed spellings that encode to it."""
        cp = ord(ch)
        code = RELOCATED.get(cp, cp)
        if self.has_seq(units(ch)):
            return code
        self.add(code, ch, flags)
        if code != cp:
            self.draw(code, ch)
        if decompositions:
            self.decomposed(ch, code)
        return code

    def letters(self, text, flags=0):
        for ch in text:
            self.letter(ch, flags)

    def decomposed(self, ch, code):
        nfd = unicodedata.normalize("NFD", ch)
        spellings = []
        if nfd != ch:
            spellings.append(nfd)
            # A precomposed letter followed by its last mark ("â" + acute for "ấ").
            if len(nfd) == 3:
                partial = unicodedata.normalize("NFC", nfd[:2])
                if len(partial) == 1:
                    spellings.append(partial + nfd[2])
        for spelling in spellings:
            if not self.has_seq(units(spelling)):
                self.add(code, spelling, ENCODE_ONLY)

    def composite(self, text, raise_=0, flags=0):
        """A glyph that Unicode has no single character for: a private-use code drawn as `text`."""
        code = self.next_private
        self.next_private += 1
        self.add(code, text, flags)
        self.draw(code, text, raise_)
        nfd = unicodedata.normalize("NFD", text)
        if nfd != text and not self.has_seq(units(nfd)):
            self.add(code, nfd, ENCODE_ONLY)
        return code


def stressed_vowels(t):
    for vowel in STRESSED_VOWELS:
        # Capitals carry the accent higher.
        t.composite(vowel + "\u0301", 180 if vowel.isupper() else 0)


CYRILLIC = "".join(chr(c) for c in range(0x400, 0x460)) + "ҐґЎў№"


def cyrillic_table(number, with_latin, cr_both_ways=False):
    t = FontTable(number, cr_both_ways=cr_both_ways)
    if with_latin:
        t.letters(ASCII + LATIN1 + WIN_PUNCT + WIN_LETTERS)
    else:
        # Latin letters are read but never written: Latin text goes to the Latin font.
        t.letters("".join(ch for ch in ASCII if ch not in ASCII_LETTERS) + LATIN1_SYMBOLS + WIN_PUNCT)
        for ch in ASCII_LETTERS:
            t.add(ord(ch), ch, DECODE_ONLY)
    t.letters(CYRILLIC)
    stressed_vowels(t)
    return t


def latin_table(number, extra, combining="", composites=()):
    t = FontTable(number)
    t.letters(ASCII + LATIN1 + WIN_PUNCT + WIN_LETTERS)
    t.letters(extra)
    for mark in combining:
        t.letter(mark, decompositions=False)
    for text in composites:
        t.composite(text, 180 if text[0].isupper() else 0)
    return t


CENTRAL_EUROPE = "ĄąĆćĘęŁłŃńŚśŹźŻżČčĎďĚěŇňŘřŤťŮůĹĺĽľŔŕŐőŰűĂăŞşŢţĐđˇ˘˛˝˙"
ROMANIAN = "ȘșȚț"
TURKISH = "ĞğİıŞşƏə"
TRANSLITERATION = ("ĀāĒēĪīŌōŪūǍǎĚěǏǐǑǒǓǔǕǖǗǘǙǚǛǜ" "ṀṁṄṅĠġŻżĖė" "ḌḍḤḥḶḷṂṃṆṇṚṛṢṣṬṭḸḹṜṝ" "ʻʼ")
BALTIC = "ĄąČčĘęĖėĮįŠšŲųŪūŽžĀāĒēĢģĪīĶķĻļŅņŌōŖŗĆćŁłŃńŚśŹźŻż"
EXTENDED_LATIN = "ĈĉĜĝĤĥĴĵŜŝŬŭŴŵŶŷẀẁẂẃẄẅỲỳẼẽĨĩŨũỸỹ"
AFRICAN_LATIN = "ẸẹỌọṢṣḌḍƁɓƊɗƘƙƳƴŊŋƐɛƆɔŃńǸǹḾḿ"
AFRICAN_COMPOSITES = [b + m for b in "ẸẹỌọƐɛƆɔ" for m in "\u0301\u0300"]
ARMENIAN = ("".join(chr(c) for c in range(0x531, 0x557)) + "".join(chr(c) for c in range(0x559, 0x560))
            + "".join(chr(c) for c in range(0x561, 0x588)) + "\u0589\u058A")
VIETNAMESE = ("ĂăĐđƠơƯưĨĩŨũ₫" + "".join(chr(c) for c in range(0x1EA0, 0x1EFA)))


def arabic_table(number, farsi, del_char, persian_digits):
    flags = H_LINE_PAIRS | H_CONTEXTUAL | H_MARK_VARIANTS | H_FIRST_DECODES
    t = FontTable(number, flags, del_char=del_char)
    # What the Naskh face has besides Arabic.
    t.letters(" !,.0123456789:\u00A0«»")
    # Letters: (letter, isolated, final, initial, medial, glyph flags); forms without a code are
    # missing for letters that join on one side only.
    letters = [
        ("\u0621", 0xFE80, None, None, None, 0),
        ("\u0622", 0xFE81, 0xFE82, None, None, ASCENDER),
        ("\u0623", 0xFE83, 0xFE84, None, None, ASCENDER),
        ("\u0624", 0xFE85, 0xFE86, None, None, DESCENDER),
        ("\u0625", 0xFE87, 0xFE88, None, None, ASCENDER),
        ("\u0626", 0xFE89, 0xFE8A, 0xFE8B, 0xFE8C, 0),
        ("\u0627", 0xFE8D, 0xFE8E, None, None, ASCENDER),
        ("\u0628", 0xFE8F, 0xFE90, 0xFE91, 0xFE92, 0),
        ("\u0629", 0xFE93, 0xFE94, None, None, 0),
        ("\u062A", 0xFE95, 0xFE96, 0xFE97, 0xFE98, 0),
        ("\u062B", 0xFE99, 0xFE9A, 0xFE9B, 0xFE9C, 0),
        ("\u062C", 0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0, DESCENDER),
        ("\u062D", 0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4, DESCENDER),
        ("\u062E", 0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8, DESCENDER),
        ("\u062F", 0xFEA9, 0xFEAA, None, None, 0),
        ("\u0630", 0xFEAB, 0xFEAC, None, None, 0),
        ("\u0631", 0xFEAD, 0xFEAE, None, None, DESCENDER),
        ("\u0632", 0xFEAF, 0xFEB0, None, None, DESCENDER),
        ("\u0633", 0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4, 0),
        ("\u0634", 0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8, 0),
        ("\u0635", 0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC, 0),
        ("\u0636", 0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0, 0),
        ("\u0637", 0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4, ASCENDER),
        ("\u0638", 0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8, ASCENDER),
        ("\u0639", 0xFEC9, 0xFECA, 0xFECB, 0xFECC, 0),
        ("\u063A", 0xFECD, 0xFECE, 0xFECF, 0xFED0, 0),
        ("\u0641", 0xFED1, 0xFED2, 0xFED3, 0xFED4, 0),
        ("\u0642", 0xFED5, 0xFED6, 0xFED7, 0xFED8, 0),
        ("\u0643", 0xFED9, 0xFEDA, 0xFEDB, 0xFEDC, ASCENDER),
        ("\u0644", 0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0, ASCENDER),
        ("\u0645", 0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4, 0),
        ("\u0646", 0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8, 0),
        ("\u0647", 0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC, 0),
        ("\u0648", 0xFEED, 0xFEEE, None, None, DESCENDER),
        ("\u0649", 0xFEEF, 0xFEF0, None, None, DESCENDER),
        ("\u064A", 0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4, DESCENDER),
    ]
    if farsi:
        letters += [
            ("\u067E", 0xFB56, 0xFB57, 0xFB58, 0xFB59, 0),
            ("\u0686", 0xFB7A, 0xFB7B, 0xFB7C, 0xFB7D, DESCENDER),
            ("\u0698", 0xFB8A, 0xFB8B, None, None, DESCENDER),
            ("\u06A9", 0xFB8E, 0xFB8F, 0xFB90, 0xFB91, ASCENDER),
            ("\u06AF", 0xFB92, 0xFB93, 0xFB94, 0xFB95, ASCENDER),
            ("\u06CC", 0xFBFC, 0xFBFD, 0xFBFE, 0xFBFF, DESCENDER),
        ]
    for letter, iso, fin, ini, med, gflags in letters:
        t.add(iso, letter, gflags)
        for code, form in ((fin, FINAL), (ini, INITIAL), (med, MEDIAL)):
            if code is not None:
                # Initial and medial forms sit on the line and do not reach below it.
                deep = gflags if form == FINAL else gflags & ~DESCENDER
                t.add(code, letter, form | deep)
        if fin is not None and med is None:
            # A letter that joins only the one before it, between two joining letters, takes its
            # final form; its missing initial form stays the isolated one.
            t.add(fin, letter, MEDIAL | gflags)
    # The lam-alef ligatures, isolated and final (also between joining letters).
    for alef, iso in (("\u0622", 0xFEF5), ("\u0623", 0xFEF7), ("\u0625", 0xFEF9), ("\u0627", 0xFEFB)):
        t.add(iso, "\u0644" + alef, ASCENDER)
        t.add(iso + 1, "\u0644" + alef, FINAL | ASCENDER)
        t.add(iso + 1, "\u0644" + alef, MEDIAL | ASCENDER)
    # The tatweel joins on both sides.
    for form in (0, INITIAL, FINAL, MEDIAL):
        t.add(0x640, "\u0640", form)
    # Marks, with an alternative moved away from a tall or deep letter.
    above = "\u064B\u064C\u064E\u064F\u0651\u0652\u0670"
    below = "\u064D\u0650"
    for mark in above + below:
        t.add(ord(mark), mark)
    alt = 0xE200
    for mark in above:
        t.add(alt, mark, MARK_RAISED | DECODE_ONLY)
        t.draw(alt, mark, 150)
        alt += 1
    for mark in below:
        t.add(alt, mark, MARK_LOWERED | DECODE_ONLY)
        t.draw(alt, mark, -150)
        alt += 1
    # The shadda with a vowel, in either order of the two marks; the vowel sits on the shadda.
    for vowel in "\u064E\u064F\u0650\u064B\u064C\u064D":
        code = t.next_private
        t.next_private += 1
        t.add(code, vowel + "\u0651")
        t.add(code, "\u0651" + vowel)
        t.draw(code, "\u0651" + vowel, 250 if vowel in above else 0)
    t.letters("\u060C\u061B\u061F\u066A\u066B\u066C\u066D")
    t.letters("".join(chr(c) for c in range(0x660, 0x66A)))
    if persian_digits:
        t.letters("".join(chr(c) for c in range(0x6F0, 0x6FA)))
    return t


def hebrew_table():
    flags = H_LINE_PAIRS | H_MARK_VARIANTS | H_FIRST_DECODES | H_PAIR_LIGATURE
    t = FontTable(24, flags, del_char=UNDEFINED)
    t.letters(ASCII + "–—‘’“”…•₪")
    deep = set("\u05DA\u05DF\u05E3\u05E5\u05E7")
    for c in range(0x5D0, 0x5EB):
        t.letter(chr(c), DESCENDER if chr(c) in deep else 0)
    t.letters("\u05F0\u05F1\u05F2\u05F3\u05F4\u05BE\u05C0\u05C3")
    below = "\u05B0\u05B1\u05B2\u05B3\u05B4\u05B5\u05B6\u05B7\u05B8\u05BB\u05BD"
    above = "\u05B9\u05BF\u05C1\u05C2"
    for mark in below + above + "\u05BC":
        t.letter(mark)
    # Points under a letter that reaches below the line go lower.
    alt = 0xE200
    for mark in below:
        t.add(alt, mark, MARK_LOWERED | DECODE_ONLY)
        t.draw(alt, mark, -200)
        alt += 1
    # The holam shaped for a preceding lamed, written by the pair ligature.
    t.add(191, "\u05B9", DECODE_ONLY)
    t.draw(191, "\u05B9", 60)
    # Letters with points that the font has as one glyph.
    combined = {0xFB1D: "\u05D9\u05B4", 0xFB1F: "\u05F2\u05B7", 0xFB2A: "\u05E9\u05C1", 0xFB2B: "\u05E9\u05C2",
                0xFB2C: "\u05E9\u05BC\u05C1", 0xFB2D: "\u05E9\u05BC\u05C2", 0xFB2E: "\u05D0\u05B7",
                0xFB2F: "\u05D0\u05B8", 0xFB4B: "\u05D5\u05B9", 0xFB4C: "\u05D1\u05BF", 0xFB4D: "\u05DB\u05BF",
                0xFB4E: "\u05E4\u05BF"}
    for code in range(0xFB30, 0xFB4B):
        decomposition = unicodedata.decomposition(chr(code))
        if decomposition:
            combined[code] = "".join(chr(int(u, 16)) for u in decomposition.split())
    for code, text in sorted(combined.items()):
        t.add(code, text, DESCENDER if text[0] in deep else 0)
    # The shin with dagesh and a dot, with the marks in the other order too.
    t.add(0xFB2C, "\u05E9\u05C1\u05BC", ENCODE_ONLY)
    t.add(0xFB2D, "\u05E9\u05C2\u05BC", ENCODE_ONLY)
    return t


def font_tables():
    tables = {}
    tables[2] = cyrillic_table(2, with_latin=True)
    tables[6] = cyrillic_table(6, with_latin=True, cr_both_ways=True)
    tables[8] = cyrillic_table(8, with_latin=False)
    tables[11] = arabic_table(11, farsi=False, del_char=0x637, persian_digits=False)
    tables[12] = arabic_table(12, farsi=False, del_char=0x625, persian_digits=False)
    tables[13] = arabic_table(13, farsi=True, del_char=0x625, persian_digits=False)
    tables[14] = arabic_table(14, farsi=True, del_char=0x625, persian_digits=True)
    tables[16] = latin_table(16, CENTRAL_EUROPE)
    tables[18] = latin_table(18, TURKISH)
    tables[19] = latin_table(19, TRANSLITERATION, "\u0300\u0301\u0304\u0307\u030C\u0323")
    tables[23] = latin_table(23, CENTRAL_EUROPE + ROMANIAN + "ʼ")
    tables[24] = hebrew_table()
    tables[25] = latin_table(25, BALTIC)
    tables[26] = latin_table(26, EXTENDED_LATIN, "\u0303", ["G\u0303", "g\u0303"])
    tables[27] = latin_table(27, AFRICAN_LATIN, "\u0300\u0301\u0302\u0304\u030C\u0323", AFRICAN_COMPOSITES)
    tables[28] = latin_table(28, ARMENIAN)
    tables[29] = latin_table(29, VIETNAMESE, "\u0300\u0301\u0303\u0309\u0323")
    return tables


# ---------------------------------------------------------------------------------------------
# Output.

HEADER = """// Generated by tools/codepages/gen_codepages.py: {what}
// Do not edit; change the generator and run it again.
#include "foundation/CharMapData.h"

namespace charmapdata {{
"""


def emit_array(name, words):
    lines = ["const uint16_t %s[%d] = {" % (name, max(1, len(words)))]
    row = []
    for w in words or [0]:
        row.append("0x%04X," % w)
        if len(row) == 16:
            lines.append("    " + " ".join(row))
            row = []
    if row:
        lines.append("    " + " ".join(row))
    lines.append("};")
    return "\n".join(lines)


def write_file(path, what, tables):
    parts = [HEADER.format(what=what)]
    for number in sorted(tables):
        t = tables[number]
        words = t.words()
        glyphs = t.glyph_words()
        parts.append(emit_array("kWords%d" % number, words))
        parts.append("const uint32_t kSize%d = %d;" % (number, len(words)))
        parts.append(emit_array("kGlyphs%d" % number, glyphs))
        parts.append("const uint32_t kGlyphSize%d = %d;\n" % (number, len(glyphs)))
    parts.append("}  // namespace charmapdata\n")
    with open(path, "w") as f:
        f.write("\n".join(parts))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(
        description="Writes the compiled-in character mapping tables (foundation/CharMapTables*.cpp) "
                    "from the C library's iconv and the font encodings designed here. Needs python3 "
                    "and the C library's code-page converters only.")
    parser.add_argument("out", nargs="?", default=os.path.join(here, "..", "..", "foundation"),
                        help="output folder (default: the repository's foundation/ folder)")
    out = parser.parse_args().out
    std = standard_tables()
    fonts = font_tables()
    write_file(os.path.join(out, "CharMapTablesStandard.cpp"),
               "the standard single-byte code pages from iconv with the program's changes.",
               {n: std[n] for n in (1, 3, 4, 5, 7, 15, 17, 30)})
    write_file(os.path.join(out, "CharMapTablesCp932.cpp"), "code page 932 from iconv.", {20: std[20]})
    write_file(os.path.join(out, "CharMapTablesCp949.cpp"), "code page 949 from iconv.", {21: std[21]})
    write_file(os.path.join(out, "CharMapTablesCp936.cpp"), "code page 936 from iconv.", {22: std[22]})
    write_file(os.path.join(out, "CharMapTablesFonts.cpp"),
               "the font encodings designed for the installed Unicode fonts.", fonts)
    for number in sorted(list(std) + list(fonts)):
        t = std.get(number) or fonts[number]
        print("table %2d: %6d words, %4d glyph words" % (number, len(t.words()), len(t.glyph_words())))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes foundation/UnicodeCharData.cpp, the compiled-in character table of UnicodeCharDatabase.

Reads the Unicode character database files of Debian's unicode-data package (UnicodeData.txt and
DerivedAge.txt). Only characters that Unicode 2.1 had assigned (age 1.1, 2.0 or 2.1) get properties;
everything added later stays unassigned. Categories and simple case mappings are taken from the
current data for those characters; the quotation categories Pi and Pf, which 2.1 did not have yet,
fold back into Ps and Pe as 2.1 classed them, and a case mapping whose other side came later is left
out.

Usage: gen_unicode_table.py [--ucd DIR] [--out FILE]
"""
import argparse
import os
import sys

CATEGORY_CODES = {
    'Cc': 0x080, 'Cf': 0x081, 'Zl': 0x082, 'Zp': 0x083, 'Zs': 0x100,
    'Lo': 0x140, 'Lu': 0x141, 'Ll': 0x142, 'Lt': 0x143, 'Lm': 0x144,
    'Nd': 0x148, 'Nl': 0x149, 'No': 0x14A,
    'Po': 0x150, 'Ps': 0x151, 'Pe': 0x152, 'Pc': 0x153, 'Pd': 0x154,
    'Pi': 0x151, 'Pf': 0x152,
    'So': 0x160, 'Sm': 0x161, 'Sc': 0x162, 'Sk': 0x163,
    'Mn': 0x170, 'Mc': 0x171, 'Me': 0x172,
    'Co': 0x180, 'Cs': 0x181,
}

WHITE_SPACE = set(range(0x0009, 0x000E)) | {0x0020, 0x0084, 0x0085, 0x008B, 0x008C, 0x008D, 0x00A0} \
    | set(range(0x2000, 0x200C)) | {0x2028, 0x2029, 0x3000}

OLD_AGES = {'1.1', '2.0', '2.1'}
BLOCK = 128
LAST_UNIT = 0xFFFD


def read_ages(path):
    old = set()
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            cps, age = [p.strip() for p in line.split(';')]
            if age not in OLD_AGES:
                continue
            if '..' in cps:
                lo, hi = [int(x, 16) for x in cps.split('..')]
            else:
                lo = hi = int(cps, 16)
            for cp in range(lo, min(hi, 0xFFFF) + 1):
                old.add(cp)
    return old


def read_unicode_data(path):
    """Category, upper and lower mapping per BMP code point; First/Last ranges expanded."""
    chars = {}
    first = None
    with open(path, encoding='utf-8') as f:
        for line in f:
            fields = line.rstrip('\n').split(';')
            cp = int(fields[0], 16)
            if cp > 0xFFFF:
                break
            name, cat = fields[1], fields[2]
            upper = int(fields[12], 16) if fields[12] else None
            lower = int(fields[13], 16) if fields[13] else None
            if name.endswith(', First>'):
                first = cp
                continue
            if name.endswith(', Last>'):
                for c in range(first, cp + 1):
                    chars[c] = (cat, None, None)
                first = None
                continue
            chars[cp] = (cat, upper, lower)
    return chars


def build(ucd):
    old = read_ages(os.path.join(ucd, 'DerivedAge.txt'))
    chars = read_unicode_data(os.path.join(ucd, 'UnicodeData.txt'))

    deltas = [0]
    properties = [0]
    prop_index = {0: 0}
    unit_prop = [0] * 0x10000

    def delta_index(d):
        if not -0x8000 <= d <= 0x7FFF:
            sys.exit('case delta %d does not fit 16 bits' % d)
        if d not in deltas:
            deltas.append(d)
        i = deltas.index(d)
        if i > 0xFF:
            sys.exit('more than 256 case deltas')
        return i

    for cp in range(0, LAST_UNIT + 1):
        if cp not in old or cp not in chars:
            continue
        cat, upper, lower = chars[cp]
        if cat not in CATEGORY_CODES:
            sys.exit('U+%04X has category %s that has no code' % (cp, cat))
        word = CATEGORY_CODES[cat] << 22
        if cp in WHITE_SPACE:
            word |= 1 << 21
        delta = None
        if lower is not None and lower in old and lower != cp:
            delta = lower - cp
            word |= 1 << 15
        if upper is not None and upper in old and upper != cp:
            d = cp - upper
            if delta is not None and d != delta:
                sys.exit('U+%04X maps up and down by different distances' % cp)
            delta = d
            word |= 1 << 14
        if delta is not None:
            word |= delta_index(delta)
        if word not in prop_index:
            prop_index[word] = len(properties)
            properties.append(word)
        unit_prop[cp] = prop_index[word]

    for cp in WHITE_SPACE:
        if not properties[unit_prop[cp]] & (1 << 21):
            sys.exit('white space U+%04X is not an assigned 2.1 character' % cp)
    if len(properties) > 0x1FF:
        sys.exit('too many property words for a 9-bit index')

    runs = []
    block_runs = {}
    page_index = []
    for block in range(0x10000 // BLOCK):
        start = block * BLOCK
        seq = []
        cp = start
        while cp < start + BLOCK:
            p = unit_prop[cp]
            end = cp
            while end < start + BLOCK and unit_prop[end] == p:
                end += 1
            length = 0 if end == start + BLOCK else end - cp
            seq.append((p << 7) | length)
            cp = end
        key = tuple(seq)
        if key not in block_runs:
            block_runs[key] = len(runs)
            runs.extend(seq)
        page_index.append(block_runs[key])
    if len(runs) > 0x7FFF:
        sys.exit('run list does not fit signed 16-bit positions')
    return page_index, runs, properties, deltas


def emit(out, page_index, runs, properties, deltas):
    def rows(values, fmt, per_line):
        lines = []
        for i in range(0, len(values), per_line):
            lines.append('    ' + ' '.join(fmt % v for v in values[i:i + per_line]))
        return '\n'.join(lines)

    text = f'''// Generated by tools/unicodedata/gen_unicode_table.py from UnicodeData.txt and DerivedAge.txt:
// the general categories, white space and simple case mappings of the characters that Unicode 2.1
// assigned. Do not edit; run the generator again.
#include "foundation/UnicodeCharData.h"

namespace unicodedata {{

const int16_t kPageIndex[kPageCount] = {{
{rows(page_index, '%d,', 16)}
}};

const uint16_t kRunList[kRunCount] = {{
{rows(runs, '0x%04X,', 12)}
}};

const uint32_t kPropertyList[kPropertyCount] = {{
{rows(properties, '0x%08X,', 8)}
}};

const int16_t kDeltaList[kDeltaCount] = {{
{rows(deltas, '%d,', 16)}
}};

static_assert(kRunCount == {len(runs)} && kPropertyCount == {len(properties)} && kDeltaCount == {len(deltas)});

}}  // namespace unicodedata
'''
    counts = f'''// Sizes of the generated character table; kept beside the generated .cpp by the same generator.
#pragma once

#include <cstddef>

namespace unicodedata {{
inline constexpr std::size_t kRunCount = {len(runs)};
inline constexpr std::size_t kPropertyCount = {len(properties)};
inline constexpr std::size_t kDeltaCount = {len(deltas)};
}}  // namespace unicodedata
'''
    with open(out, 'w', encoding='utf-8') as f:
        f.write(text)
    with open(os.path.join(os.path.dirname(out), 'UnicodeCharDataSizes.h'), 'w', encoding='utf-8') as f:
        f.write(counts)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(
        description='Writes foundation/UnicodeCharData.cpp from the Unicode character database of '
                    "Debian's unicode-data package (scripts/setup.sh --tools installs it).")
    parser.add_argument('--ucd', default='/usr/share/unicode',
                        help='folder of UnicodeData.txt and DerivedAge.txt (default: %(default)s)')
    parser.add_argument('--out', default=os.path.join(here, '..', '..', 'foundation', 'UnicodeCharData.cpp'),
                        help='file to write (default: the repository\'s foundation/UnicodeCharData.cpp)')
    args = parser.parse_args()
    tables = build(args.ucd)
    emit(os.path.normpath(args.out), *tables)
    print('pages %d, runs %d, properties %d, deltas %d' % (len(tables[0]), len(tables[1]), len(tables[2]), len(tables[3])))


if __name__ == '__main__':
    main()

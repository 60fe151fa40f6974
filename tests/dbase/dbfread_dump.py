"""Prints tables the way Debian's dbfread reads them, one line per record, for the engine's
interoperability test: the field list, then the live records, then the deleted ones."""
import os
import sys

from dbfread import DBF


def text(value):
    if value is None:
        return 'None'
    if isinstance(value, bytes):
        return 'hex:' + value.hex()
    if hasattr(value, 'isoformat'):
        return value.isoformat()
    return str(value)


for path in sys.argv[1:]:
    table = DBF(path, encoding='latin-1', char_decode_errors='strict', ignore_missing_memofile=False)
    memos = {f.name for f in table.fields if f.type == 'M'}
    fields = ' '.join('{}:{}{}.{}'.format(f.name, f.type, f.length, f.decimal_count) for f in table.fields)
    print('table', os.path.basename(path), fields)
    for kind, rows in (('live', table.records), ('deleted', table.deleted)):
        for row in rows:
            parts = []
            for name, value in row.items():
                if name in memos and isinstance(value, str):
                    value = value.encode('latin-1')
                parts.append('{}={}'.format(name, text(value)))
            print(kind, ' '.join(parts))

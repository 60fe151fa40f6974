// The dBase engine: tables (".DBF", FoxPro 2.x layout), compound indexes (".CDX", compact
// format) and memo files (".FPT"), behind the code4/d4/i4/t4/f4 calls the learner data uses.
//
// Conventions:
// - Names are paths without extension; the extension is added as ".DBF", ".CDX", ".FPT" and an
//   existing file is found without regard to the case of its name.
// - Every call that can fail sets CODE4::errorCode to 0 when it starts and to a negative e4 code
//   when it fails, so the field always tells how the last call went; code4errorText() then says
//   what went wrong and on which file.
// - Positive answers (r4after, r4eof, r4unique, r4locked ...) are not errors.
// - Every operation takes and releases its advisory lock itself, unless d4lockAll holds the
//   table; d4unlock releases it.
#pragma once

#include <functional>

// Answers.
constexpr int r4success = 0;
constexpr int r4found = 1;
constexpr int r4after = 2;
constexpr int r4eof = 3;
constexpr int r4bof = 4;
constexpr int r4entry = 5;
constexpr int r4descending = 10;
constexpr int r4unique = 20;
constexpr int r4uniqueContinue = 25;
constexpr int r4locked = 50;

// Errors (negative).
constexpr int e4close = -10;
constexpr int e4create = -20;
constexpr int e4lock = -50;
constexpr int e4open = -60;
constexpr int e4instance = -69;
constexpr int e4read = -70;
constexpr int e4remove = -80;
constexpr int e4rename = -90;
constexpr int e4write = -120;
constexpr int e4data = -200;
constexpr int e4fieldName = -210;
constexpr int e4fieldType = -220;
constexpr int e4recordLen = -230;
constexpr int e4memo = -240;
constexpr int e4index = -310;
constexpr int e4tagName = -330;
constexpr int e4unique = -340;
constexpr int e4expression = -400;
constexpr int e4info = -910;
constexpr int e4memory = -920;
constexpr int e4parm = -930;

// Field type letters.
constexpr short r4str = 'C';
constexpr short r4num = 'N';
constexpr short r4date = 'D';
constexpr short r4memo = 'M';

struct Code4State;

// The engine context. The caller owns it; code4initLow readies it and code4initUndo closes
// every table opened through it.
struct CODE4 {
    int errorCode = 0;
    // Attempts to take a lock that another process holds, 10 ms apart, before giving up.
    int lockAttempts = 50;
    Code4State* state = nullptr;
};

struct DATA4;
struct INDEX4;
struct TAG4;
struct FIELD4;

// One field of a table to create; a list ends with an entry whose name is null.
struct FIELD4INFO {
    const char* name;
    short type;
    unsigned short len;
    unsigned short dec;
};

// One index tag to create; a list ends with an entry whose name is null.
// unique: 0 duplicates kept, r4unique a duplicate is refused, r4uniqueContinue the duplicate's
// key stays out of the tag, e4unique a duplicate is an error. descending: 0 or r4descending.
struct TAG4INFO {
    const char* name;
    const char* expression;
    const char* filter;
    short unique;
    unsigned short descending;
};

// Engine context.
int code4initLow(CODE4* c4, const char* defaultPath, long version);
int code4initUndo(CODE4* c4);
const char* code4errorText(const CODE4* c4);

// Tables.
DATA4* d4create(CODE4* c4, const char* name, const FIELD4INFO* fields, const TAG4INFO* tags);
DATA4* d4open(CODE4* c4, const char* name);
int d4close(DATA4* d4);

// Indexes. A null name means the table's own (production) index: the table's name with ".CDX".
// i4open checks the index against the table and refuses one that is damaged or does not match
// it (errorCode e4index); i4create (re)builds the file from the tag list and the records.
INDEX4* i4open(DATA4* d4, const char* name);
INDEX4* i4create(DATA4* d4, const char* name, const TAG4INFO* tags);
int i4close(INDEX4* i4);

// Tags; the selected tag is the order of seeks and skips (null: record order).
TAG4* d4tag(DATA4* d4, const char* name);
TAG4* d4tagNext(DATA4* d4, TAG4* tag);
TAG4* d4tagSelected(DATA4* d4);
void d4tagSelect(DATA4* d4, TAG4* tag);
const char* t4alias(TAG4* tag);
const char* t4expr(TAG4* tag);
const char* t4filter(TAG4* tag);
int t4unique(TAG4* tag);
int t4descending(TAG4* tag);

// Positioning. d4seek takes a key or a prefix of one and answers r4success (a key starting with
// it), r4after (positioned on the next key in tag order) or r4eof.
int d4seek(DATA4* d4, const char* key);
int d4skip(DATA4* d4, long n);
int d4go(DATA4* d4, long recNo);
int d4top(DATA4* d4);
int d4bottom(DATA4* d4);
long d4recNo(DATA4* d4);
long d4recCount(DATA4* d4);
int d4eof(DATA4* d4);
int d4bof(DATA4* d4);

// Changes. A changed record is written by d4flush, or before the table moves to another record.
int d4appendStart(DATA4* d4, int useMemoEntries);
int d4append(DATA4* d4);
int d4appendBlank(DATA4* d4);
void d4blank(DATA4* d4);
void d4delete(DATA4* d4);
int d4deleted(DATA4* d4);
int d4pack(DATA4* d4);
// Replaces records in one step that a crash cannot cut in two, as d4pack writes a table: the
// undeleted records for which `drop` answers false stay, in their order (`drop` is called with
// each one current and reads it through the fields), then `fill` adds records: it is called with
// a blank current record, fills its fields and answers true to add it, false when done. Either
// may be empty. Neither may move, change or close the table. Afterwards no record is current.
int d4rewrite(DATA4* d4, const std::function<bool()>& drop, const std::function<bool()>& fill);
int d4flush(DATA4* d4);
int d4lockAll(DATA4* d4);
int d4unlock(DATA4* d4);

// Fields.
FIELD4* d4field(DATA4* d4, const char* name);
void f4assign(FIELD4* field, const char* text);
void f4assignN(FIELD4* field, const char* text, unsigned len);
void f4assignLong(FIELD4* field, long value);
void f4assignInt(FIELD4* field, int value);
const char* f4str(FIELD4* field);
long f4long(FIELD4* field);
int f4int(FIELD4* field);
unsigned f4len(FIELD4* field);
int f4type(FIELD4* field);
const char* f4name(FIELD4* field);
// Memo fields take and give raw bytes; f4memoPtr's text is followed by a zero byte not counted
// in f4memoLen.
int f4memoAssignN(FIELD4* field, const char* data, unsigned len);
const char* f4memoPtr(FIELD4* field);
unsigned f4memoLen(FIELD4* field);

// Utilities.
void u4delayHundredth(unsigned hundredths);
// Writes `abs(digits)` characters of `value`, right-aligned: padded with zeros when digits is
// negative, with blanks otherwise; no terminating zero.
void c4ltoa45(long value, char* buffer, int digits);

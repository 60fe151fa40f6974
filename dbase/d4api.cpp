// The engine's calls: each resets the context's error code, runs the table operation and turns
// an engine failure into the error code and text that the caller reads.
#include "dbase/d4all.h"

#include "dbase/Data4.h"
#include "dbase/DbError.h"
#include "platform/time/Clock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

// What the engine keeps per context. `tables` owns its entries through raw pointers: d4create and
// d4open add them, and d4close removes and deletes them.
struct Code4State {
    std::vector<DATA4*> tables;
    std::string lastError;
};

namespace {

// Without a state there is nowhere to keep the text, so only the code is set and code4errorText()
// gives an empty string.
void setError(CODE4* c4, int code, const std::string& text)
{
    c4->errorCode = code;
    if (c4->state)
        c4->state->lastError = text;
}

// The gate at the start of most calls: it clears the last call's error code, then refuses a
// context without state. A null context has nowhere to record an error, so the caller's return
// value is the only sign. lastError is not cleared, so its text means something only after a
// failure.
bool ready(CODE4* c4)
{
    if (!c4)
        return false;
    c4->errorCode = 0;
    if (c4->state)
        return true;
    setError(c4, e4info, "the engine context was not initialised with code4initLow");
    return false;
}

// Runs `body`; an engine failure sets the error code and gives `onError`. A positive answer
// thrown from deep inside (r4locked) is returned as it is by calls that answer with a number.
template <typename Result, typename Body>
Result guarded(CODE4* c4, Result onError, Body body)
{
    try {
        return body();
    } catch (const dbase::DbError& e) {
        // Only int results can carry a positive answer, and errorCode then stays at the 0 that
        // ready() set. A lock conflict thrown as r4locked makes d4flush return 50 with no error.
        if constexpr (std::is_same_v<Result, int>) {
            if (e.code() > 0) {
                c4->state->lastError = e.what();
                return e.code();
            }
        }
        // Calls returning a pointer or a long cannot pass on a positive answer, so it becomes an
        // error: r4locked thrown inside d4open gives a null table and errorCode e4lock.
        setError(c4, e.code() > 0 ? e4lock : e.code(), e.what());
    } catch (const std::bad_alloc&) {
        setError(c4, e4memory, "out of memory");
    } catch (const std::exception& e) {
        setError(c4, e4info, e.what());
    }
    return onError;
}

// "<table>" has no field NAME, and the like.
std::string missing(DATA4* d4, const char* what, const char* name)
{
    std::string text = "\"";
    text.append(d4->dbfPath()).append("\" ").append(what).append(name ? name : "(null)");
    return text;
}

// A null table gives a null context, which ready() refuses, so callers need no null check of their
// own before using d4.
CODE4* contextOf(DATA4* d4) { return d4 ? d4->c4 : nullptr; }

}  // namespace

// Must come before any other call on the context, and is paired with code4initUndo, which frees
// the state made here. It also sets lockAttempts back to 50, so a different value has to be
// assigned afterwards.
int code4initLow(CODE4* c4, const char* defaultPath, long version)
{
    if (!c4)
        return e4parm;
    c4->errorCode = 0;
    c4->lockAttempts = 50;
    c4->state = new Code4State();
    return r4success;
}

int code4initUndo(CODE4* c4)
{
    if (!c4 || !c4->state)
        return e4parm;
    int result = r4success;
    // Ends even when closing fails, because d4close takes the table off the list whatever happens.
    // Each d4close resets errorCode, so the latest failure is kept in `result`.
    while (!c4->state->tables.empty()) {
        int r = d4close(c4->state->tables.back());
        if (r < 0)
            result = r;
    }
    delete c4->state;
    // Later calls on this context now fail in ready() instead of reaching freed memory.
    c4->state = nullptr;
    return result;
}

const char* code4errorText(const CODE4* c4)
{
    if (!c4 || !c4->state)
        return "";
    return c4->state->lastError.c_str();
}

DATA4* d4create(CODE4* c4, const char* name, const FIELD4INFO* fields, const TAG4INFO* tags)
{
    if (!ready(c4))
        return nullptr;
    if (!name) {
        setError(c4, e4parm, "d4create needs a name");
        return nullptr;
    }
    return guarded<DATA4*>(c4, nullptr, [&] {
        // release() hands the table from its smart pointer to the context's list; from then on
        // d4close is what deletes it.
        DATA4* d = DATA4::create(c4, name, fields, tags).release();
        c4->state->tables.push_back(d);
        return d;
    });
}

DATA4* d4open(CODE4* c4, const char* name)
{
    if (!ready(c4))
        return nullptr;
    if (!name) {
        setError(c4, e4parm, "d4open needs a name");
        return nullptr;
    }
    return guarded<DATA4*>(c4, nullptr, [&] {
        DATA4* d = DATA4::open(c4, name).release();
        c4->state->tables.push_back(d);
        return d;
    });
}

// The table is gone afterwards whatever the answer, so d4 must not be used again even after an
// error. Tags and indexes reached through it go with it.
int d4close(DATA4* d4)
{
    // Fetched first because it is still needed after d4 is deleted.
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    int r = guarded<int>(c4, e4close, [&] {
        d4->close();
        return r4success;
    });
    auto& tables = c4->state->tables;
    tables.erase(std::remove(tables.begin(), tables.end(), d4), tables.end());
    delete d4;
    // Positive answers count as success here, since the table has been closed and deleted either
    // way.
    return r < 0 ? r : r4success;
}

INDEX4* i4open(DATA4* d4, const char* name)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return nullptr;
    // A null name becomes an empty one, which stands for the table's own index.
    return guarded<INDEX4*>(c4, nullptr, [&] { return d4->openIndex(name ? name : ""); });
}

INDEX4* i4create(DATA4* d4, const char* name, const TAG4INFO* tags)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return nullptr;
    return guarded<INDEX4*>(c4, nullptr, [&] { return d4->createIndex(name ? name : "", tags); });
}

int i4close(INDEX4* i4)
{
    if (!i4 || !i4->data)
        return e4parm;
    CODE4* c4 = i4->data->c4;
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4close, [&] {
        i4->data->closeIndex(i4);
        return r4success;
    });
}

TAG4* d4tag(DATA4* d4, const char* name)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return nullptr;
    TAG4* t = name ? d4->tag(name) : nullptr;
    if (!t)
        setError(c4, e4tagName, missing(d4, "has no open tag ", name));
    return t;
}

// Walks the tags of all open indexes as one list. With tags A and B in the first index and C in
// the second, null gives A, B gives C, and C gives null. A tag that is not in the list also gives
// null.
TAG4* d4tagNext(DATA4* d4, TAG4* tag)
{
    if (!d4)
        return nullptr;
    bool take = tag == nullptr;
    for (auto& index : d4->indexes) {
        for (auto& t : index->tags) {
            if (take)
                return t.get();
            // Set on the match and still set when the inner loop ends, so the step from an index's
            // last tag leads to the next index's first.
            take = t.get() == tag;
        }
    }
    return nullptr;
}

TAG4* d4tagSelected(DATA4* d4) { return d4 ? d4->selected : nullptr; }

// The tag must be null or one of this table's open tags, since the pointer is stored as it is.
void d4tagSelect(DATA4* d4, TAG4* tag)
{
    if (d4)
        d4->selected = tag;
}

const char* t4alias(TAG4* tag) { return tag ? tag->name.c_str() : ""; }

const char* t4expr(TAG4* tag) { return tag ? tag->header.keyExpr.c_str() : ""; }

const char* t4filter(TAG4* tag) { return tag ? tag->header.forExpr.c_str() : ""; }

int t4unique(TAG4* tag) { return tag ? tag->uniqueCode : 0; }

int t4descending(TAG4* tag) { return tag && tag->descending() ? r4descending : 0; }

int d4seek(DATA4* d4, const char* key)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    if (!key)
        key = "";
    // The length comes from strlen(), so a key ends at its first zero byte.
    return guarded<int>(c4, e4index, [&] { return d4->seek(key, std::strlen(key)); });
}

int d4skip(DATA4* d4, long n)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4read, [&] { return d4->skip(n); });
}

int d4go(DATA4* d4, long recNo)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4read, [&] { return d4->go(recNo); });
}

int d4top(DATA4* d4)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4read, [&] { return d4->top(); });
}

int d4bottom(DATA4* d4)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4read, [&] { return d4->bottom(); });
}

// Like d4eof, d4bof and the t4 getters, this only looks at the current state and leaves errorCode
// as the previous call set it.
long d4recNo(DATA4* d4) { return d4 ? d4->recNo : -1; }

long d4recCount(DATA4* d4)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return -1;
    // -1 marks a failure, since 0 is a valid count for an empty table.
    return guarded<long>(c4, -1L, [&] { return d4->recCount(); });
}

int d4eof(DATA4* d4) { return d4 && d4->eof ? 1 : 0; }

int d4bof(DATA4* d4) { return d4 && d4->bof ? 1 : 0; }

int d4appendStart(DATA4* d4, int useMemoEntries)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4write, [&] { return d4->appendStart(useMemoEntries != 0); });
}

int d4append(DATA4* d4)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4write, [&] { return d4->append(); });
}

int d4appendBlank(DATA4* d4)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4write, [&] {
        // Any nonzero answer stops here, positive ones included, so a table that is locked
        // elsewhere is neither blanked nor appended to.
        if (int r = d4->appendStart(false))
            return r;
        d4->blank();
        return d4->append();
    });
}

void d4blank(DATA4* d4)
{
    if (d4)
        d4->blank();
}

void d4delete(DATA4* d4)
{
    if (d4)
        d4->markDeleted();
}

// The record's first byte is its deletion mark, '*' when deleted; the fields come after it.
int d4deleted(DATA4* d4) { return d4 && d4->record[0] == '*' ? 1 : 0; }

int d4pack(DATA4* d4)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4write, [&] { return d4->pack(); });
}

int d4rewrite(DATA4* d4, const std::function<bool()>& drop, const std::function<bool()>& fill)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4write, [&] { return d4->rewrite(drop, fill); });
}

int d4flush(DATA4* d4)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4write, [&] { return d4->flushAll(); });
}

int d4lockAll(DATA4* d4)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4lock, [&] { return d4->lockAllRecords(); });
}

int d4unlock(DATA4* d4)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return e4parm;
    return guarded<int>(c4, e4write, [&] { return d4->unlock(); });
}

FIELD4* d4field(DATA4* d4, const char* name)
{
    CODE4* c4 = contextOf(d4);
    if (!ready(c4))
        return nullptr;
    FIELD4* f = name ? d4->field(name) : nullptr;
    if (!f)
        setError(c4, e4fieldName, missing(d4, "has no field ", name));
    return f;
}

void f4assign(FIELD4* field, const char* text)
{
    if (field)
        field->assignText(text ? text : "", text ? std::strlen(text) : 0);
}

// The length is given, so text may hold zero bytes or lack a terminator. With null text the length
// is ignored and the field is assigned empty text.
void f4assignN(FIELD4* field, const char* text, unsigned len)
{
    if (field)
        field->assignText(text ? text : "", text ? len : 0);
}

void f4assignLong(FIELD4* field, long value)
{
    if (field)
        field->assignLong(value);
}

void f4assignInt(FIELD4* field, int value) { f4assignLong(field, value); }

const char* f4str(FIELD4* field)
{
    if (!field)
        return "";
    CODE4* c4 = field->data->c4;
    // Called to reset the error code: an empty string may be a real value, and only errorCode
    // tells it from a failed read.
    ready(c4);
    return guarded<const char*>(c4, "", [&] { return field->str(); });
}

long f4long(FIELD4* field)
{
    if (!field)
        return 0;
    CODE4* c4 = field->data->c4;
    ready(c4);
    return guarded<long>(c4, 0L, [&] { return field->asLong(); });
}

int f4int(FIELD4* field)
{
    long v = f4long(field);
    // Clamps instead of cutting off high bits: where long has 64 bits, 3000000000 becomes
    // 2147483647 and not a negative number.
    return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

unsigned f4len(FIELD4* field) { return field ? field->def.len : 0; }

int f4type(FIELD4* field) { return field ? field->def.type : 0; }

const char* f4name(FIELD4* field) { return field ? field->def.name.c_str() : ""; }

// Takes the same path as f4assignN, but answers with a code, so a null field can be reported.
int f4memoAssignN(FIELD4* field, const char* data, unsigned len)
{
    if (!field)
        return e4parm;
    field->assignText(data ? data : "", data ? len : 0);
    return r4success;
}

const char* f4memoPtr(FIELD4* field)
{
    if (!field)
        return "";
    // Other field types have no memo, so they answer with their text from the record, and
    // f4memoLen with the field's defined width.
    if (field->def.type != 'M')
        return f4str(field);
    CODE4* c4 = field->data->c4;
    ready(c4);
    return guarded<const char*>(c4, "", [&] { return field->memoData().c_str(); });
}

unsigned f4memoLen(FIELD4* field)
{
    if (!field)
        return 0;
    if (field->def.type != 'M')
        return field->def.len;
    CODE4* c4 = field->data->c4;
    ready(c4);
    return guarded<unsigned>(c4, 0u, [&] { return static_cast<unsigned>(field->memoData().size()); });
}

// The cast comes before the multiplication, so that is done in DWORD: 5 hundredths wait 50 ms.
void u4delayHundredth(unsigned hundredths) { Sleep(static_cast<DWORD>(hundredths) * 10); }

// The buffer needs room for abs(digits) characters, and exactly that many are written. For -42,
// digits of -5 gives "-0042" and 5 gives "  -42".
void c4ltoa45(long value, char* buffer, int digits)
{
    if (!buffer || digits == 0)
        return;
    bool zeros = digits < 0;
    size_t width = static_cast<size_t>(std::abs(digits));
    bool negative = value < 0;
    // Negated as unsigned, because -LONG_MIN does not fit a long and would overflow.
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    std::string text = std::to_string(magnitude);
    std::string out(negative ? "-" : "");
    if (zeros) {
        // The sign uses up one place, so the zeros go between it and the digits: for -42 in width
        // 5, room is 4 and two zeros are added.
        size_t room = width - (negative ? 1 : 0);
        out.append(room > text.size() ? room - text.size() : 0, '0').append(text);
    } else {
        out.append(text);
        if (out.size() < width)
            out.insert(0, width - out.size(), ' ');
    }
    // A number that does not fit is replaced by asterisks rather than cut to a wrong value: 12345
    // in width 3 gives "***". This also guarantees that the copy below has exactly `width`
    // characters to take.
    if (out.size() > width)
        out.assign(width, '*');
    std::memcpy(buffer, out.data(), width);
}

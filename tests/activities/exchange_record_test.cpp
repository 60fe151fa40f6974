// The exchange record's fixed layout, its reset values, the two copies and who frees the shared
// input record; the BSTR text of ShowGameData; the layer's object ids behind the pointer fields.
#include "screens/ActivityExchangeRecord.h"
#include "platform/ObjectIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Reads four bytes at a byte offset instead of through a field name, so a test fails when a field
// moves inside the record. Nothing checks the offset: the caller keeps offset + 4 within the
// record.
int32_t Int32At(const ActivityExchangeRecord& record, size_t offset)
{
    int32_t value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&record) + offset, 4);  // may be unaligned
    return value;
}

uint8_t ByteAt(const ActivityExchangeRecord& record, size_t offset)
{
    return reinterpret_cast<const uint8_t*>(&record)[offset];
}

// Hands back an id instead of the pointer, because the exchange record stores its shared input as
// an id. The new object belongs to the record that takes the id. The clipboard value is derived
// from the keyboard value, so 40 gives 43 and a copy that mixes up the two fields is noticed.
uint32_t NewSharedInput(uint32_t keyboard)
{
    auto* shared = new SharedInputRecord;
    shared->mFloatingKeyboard = keyboard;
    shared->mClipboardData = keyboard + 3;
    return platform::ObjectId(shared);
}

TEST(ExchangeRecord, AFreshRecordHoldsTheResetValuesAtTheirOffsets)
{
    const auto record = std::make_unique<ActivityExchangeRecord>();
    struct Expected {
        size_t offset;
        int32_t value;
    };
    // The offsets show how tightly the fields are packed: 501 and 505 are neighbours at odd
    // addresses, and 1030 leaves a single byte after the value at 1025 to 1028.
    for (const Expected& e : {Expected{36, 20}, {501, 0xFFFFFF}, {505, 0xFFFFFF}, {861, -1}, {1025, -1}, {1030, -1}})
        EXPECT_EQ(Int32At(*record, e.offset), e.value) << "offset " << e.offset;
    for (const size_t offset : {493, 494, 495, 988, 1342})
        EXPECT_EQ(ByteAt(*record, offset), 1) << "offset " << offset;
    // Everything else is zero: the texts, the layout block, the ids and the counts.
    for (size_t offset = 0; offset < sizeof(ActivityExchangeRecord); ++offset) {
        // Mirrors the two lists above, with four bytes for a 32-bit value and one for a flag. A
        // new field with a nonzero reset value must be entered here as well as there.
        const bool set = (offset >= 36 && offset < 40) || (offset >= 493 && offset < 496) ||
                         (offset >= 501 && offset < 509) || (offset >= 861 && offset < 865) ||
                         (offset >= 1025 && offset < 1029) || (offset >= 1030 && offset < 1034) || offset == 988 ||
                         offset == 1342;
        if (!set) {
            // Stops at the first wrong byte, since one shifted field would otherwise report a long
            // run of failures.
            ASSERT_EQ(ByteAt(*record, offset), 0) << "offset " << offset;
        }
    }
    EXPECT_EQ(record->SharedInput(), nullptr);
}

TEST(ExchangeRecord, CopiesCarryTheCopiedFieldsAndKeepTheTargetsOwn)
{
    ActivityExchangeRecord source;
    std::strcpy(source.mTitleCode, "FE01DEMO");
    std::strcpy(source.mMovieName, "source.mov");
    source.mSortKey = 30;
    source.mScore = 77;
    source.mEdition = 400;
    source.mFrameWindows[1] = 11;
    // A high index, so that a copy reaching just the start of the block is noticed.
    source.mLayoutInfo[399] = 5;

    ActivityExchangeRecord target;
    std::strcpy(target.mMovieName, "target.mov");
    target.mFrameWindows[0] = 21;
    target.mFrameWindows[1] = 22;
    target.mFrameWindows[2] = 23;
    target.mEdition = 700;
    target.mRepeatCount = 3;
    ActivityExchangeRecord::DeepCopy(target, source);

    EXPECT_STREQ(target.mTitleCode, "FE01DEMO");
    // The unary plus turns the field into a temporary value. EXPECT_EQ takes its arguments by
    // reference, and a reference can't be bound to a misaligned packed field.
    EXPECT_EQ(+target.mSortKey, 30);
    EXPECT_EQ(+target.mScore, 77);
    EXPECT_EQ(+target.mLayoutInfo[399], 5);
    EXPECT_STREQ(target.mMovieName, "target.mov");
    // Elements 0, 1 and 2 lie four bytes apart. Finding 22 at 881, not the source's 11, shows that
    // the window array stays with the target.
    EXPECT_EQ(Int32At(target, 877), 21);
    EXPECT_EQ(Int32At(target, 881), 22);
    EXPECT_EQ(Int32At(target, 885), 23);
    EXPECT_EQ(+target.mEdition, 700);
    EXPECT_EQ(+target.mRepeatCount, 3);
    // Without a shared input record the deep copy has none either, and owns (nothing).
    EXPECT_EQ(+target.mSharedInput, 0u);
    EXPECT_EQ(+target.mOwnsSharedInput, 1);

    // A record copied onto itself stays as it is.
    target.mOwnsSharedInput = 0;
    // The flag was cleared first because an ordinary deep copy sets it to 1, as seen above. It can
    // stay 0 only if copying a record onto itself skips that work.
    ActivityExchangeRecord::DeepCopy(target, target);
    EXPECT_EQ(+target.mOwnsSharedInput, 0);
}

TEST(ExchangeRecord, OnlyTheOwnerOfTheSharedInputRecordFreesIt)
{
    auto owner = std::make_unique<ActivityExchangeRecord>();
    owner->mSharedInput = NewSharedInput(40);
    SharedInputRecord* original = owner->SharedInput();
    ASSERT_NE(original, nullptr);

    {
        ActivityExchangeRecord deep;
        ActivityExchangeRecord::DeepCopy(deep, *owner);
        ASSERT_NE(deep.SharedInput(), nullptr);
        EXPECT_NE(deep.SharedInput(), original);
        EXPECT_EQ(deep.SharedInput()->mFloatingKeyboard, 40u);
        EXPECT_EQ(deep.SharedInput()->mClipboardData, 43u);
        EXPECT_EQ(+deep.mOwnsSharedInput, 1);

        // Has to be declared after deep: locals are destroyed in reverse order, and this copy
        // borrows the record that deep owns.
        ActivityExchangeRecord shallow;
        ActivityExchangeRecord::ShallowCopy(shallow, deep);
        EXPECT_EQ(shallow.SharedInput(), deep.SharedInput());
        EXPECT_EQ(+shallow.mOwnsSharedInput, 0);
        // The shallow copy goes first and frees nothing; the deep one then frees its duplicate
        // (the sanitizers see a double free or a leak otherwise).
    }
    EXPECT_EQ(owner->SharedInput(), original);
    // Kept because the owner is about to go. Looking up the id afterwards shows that freeing the
    // record also withdrew its id, without touching the freed memory.
    const uint32_t id = owner->mSharedInput;
    owner.reset();
    EXPECT_EQ(platform::ObjectFromId<SharedInputRecord>(id), nullptr);
}

TEST(ShowGameData, KeepsItsTextAsABstr)
{
    const ShowGameData none(0, 0, nullptr);
    EXPECT_EQ(none.mText, nullptr);
    const ShowGameData named(1, 2, u"Dialogue 3");
    EXPECT_EQ(named.mFirst, 1);
    EXPECT_EQ(named.mSecond, 2);
    ASSERT_NE(named.mText, nullptr);
    // Eight letters, a space and a digit make 10 UTF-16 units; the terminator isn't counted.
    EXPECT_EQ(SysStringLen(named.mText), 10u);
    EXPECT_EQ(std::u16string(named.mText), u"Dialogue 3");
}

TEST(Bstr, LengthPrefixedTextsMayHoldNuls)
{
    // The NUL in the middle tells a stored length from a counted one: a scan for the terminator
    // would stop at 1, not 3.
    const char16_t units[] = {u'a', 0, u'b'};
    const BSTR text = SysAllocStringLen(units, 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    EXPECT_EQ(text[2], u'b');
    EXPECT_EQ(text[3], 0);  // terminated after the length
    SysFreeString(text);

    const BSTR blank = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(blank[0], 0);
    EXPECT_EQ(SysStringLen(blank), 2u);
    SysFreeString(blank);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    // At two bytes a unit this asks for 0xFFFFFFFE bytes, and adding the length prefix and the
    // terminator would wrap a 32-bit size. The call must fail and not return a small block.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x7FFFFFFF), nullptr);  // its byte length has no prefix
}

TEST(ObjectIds, ResolveByTypeAndNeverComeBack)
{
    int a = 0;
    double b = 0;
    const uint32_t id = platform::ObjectId(&a);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(platform::ObjectId(&a), id);
    EXPECT_EQ(platform::ObjectFromId<int>(id), &a);
    EXPECT_EQ(platform::ObjectFromId<double>(id), nullptr);  // registered as another type
    EXPECT_EQ(platform::ObjectId<int>(nullptr), 0u);
    EXPECT_EQ(platform::ObjectFromId<int>(0), nullptr);
    platform::ForgetObjectId(&a);
    EXPECT_EQ(platform::ObjectFromId<int>(id), nullptr);
    const uint32_t again = platform::ObjectId(&a);
    // The address is the same but the id is new, so an old id can't lead to whatever is later
    // registered at that address.
    EXPECT_NE(again, id);
    EXPECT_NE(platform::ObjectId(&b), again);
    // Both objects live on the stack, so their ids have to be withdrawn before the test returns.
    platform::ForgetObjectId(&a);
    platform::ForgetObjectId(&b);
}

}  // namespace

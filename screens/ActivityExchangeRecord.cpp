/*
 * Treats the exchange record as one raw block: the constructor zeroes it and the copies move it
 * bytewise, then put back the ranges that stay with the target. The owns flag ties the parts
 * together, since each copy sets it and the destructor deletes the shared-input record only when
 * it is set.
 */
#include "screens/ActivityExchangeRecord.h"

#include "platform/ObjectIds.h"

#include <cstring>
#include <new>

namespace {

// The copies carry every byte but these ranges, which keep the target's values.
struct Kept {
    size_t offset;
    size_t size;
};
// Sizes are in bytes and may span neighbouring packed fields: 4 + 1 + 1 + 1 = 7 covers offsets 486
// to 492. A layout change must be matched here.
constexpr Kept kNotCopied[] = {
    {offsetof(ActivityExchangeRecord, mRepeatCount), 4},
    {offsetof(ActivityExchangeRecord, mEdition), 7},  // edition, web edition, web title, same languages
    {offsetof(ActivityExchangeRecord, mRightToLeft), 1},
    {offsetof(ActivityExchangeRecord, mMovieName), 260},
    {offsetof(ActivityExchangeRecord, mFrameWindows), 12},
    {offsetof(ActivityExchangeRecord, mAppFlags), 2},
};

}  // namespace

ActivityExchangeRecord::ActivityExchangeRecord()
{
    // The fields have no initializers, so this also clears the reserved bytes. It works because
    // the class has no virtual table to overwrite.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    mSortKey = 20;
    mFirstStart = 1;
    mModuleFlag = 1;
    mCanRun = 1;
    mGradientColor1 = 0xFFFFFF;
    mGradientColor2 = 0xFFFFFF;
    mVideoSegment = -1;
    mInterfaceLanguageId = -1;
    mDefaultLatinKeyboard = -1;
    mToggle1397 = 1;
    mOwnsSharedInput = 1;
}

ActivityExchangeRecord::~ActivityExchangeRecord()
{
    if (!mOwnsSharedInput || !mSharedInput)
        return;
    SharedInputRecord* shared = SharedInput();
    // The id is dropped while the object still exists.
    platform::ForgetObjectId(shared);
    delete shared;
    mSharedInput = 0;
}

SharedInputRecord* ActivityExchangeRecord::SharedInput() const
{
    return platform::ObjectFromId<SharedInputRecord>(mSharedInput);
}

ActivityExchangeRecord& ActivityExchangeRecord::Copy(ActivityExchangeRecord& target,
                                                     const ActivityExchangeRecord& source, bool deep)
{
    // Without this, a deep self-copy would lose the id of its own shared record, and a shallow one
    // would clear its owns flag.
    if (&target == &source)
        return target;
    uint8_t kept[sizeof(ActivityExchangeRecord)];
    auto* to = reinterpret_cast<uint8_t*>(&target);
    const auto* from = reinterpret_cast<const uint8_t*>(&source);
    std::memcpy(kept, to, sizeof kept);
    std::memcpy(to, from, sizeof kept);
    for (const Kept& range : kNotCopied)
        std::memcpy(to + range.offset, kept + range.offset, range.size);
    // The block copy already brought over the source's id, which suits a shallow copy; a deep one
    // replaces it, or stores 0 if there is none.
    if (deep) {
        const SharedInputRecord* shared = source.SharedInput();
        target.mSharedInput = shared ? platform::ObjectId(new SharedInputRecord(*shared)) : 0;
    }
    // Overrides the flag copied from the source; otherwise both records could delete the same
    // object.
    target.mOwnsSharedInput = deep ? 1 : 0;
    return target;
}

ActivityExchangeRecord& ActivityExchangeRecord::DeepCopy(ActivityExchangeRecord& target,
                                                         const ActivityExchangeRecord& source)
{
    return Copy(target, source, true);
}

ActivityExchangeRecord& ActivityExchangeRecord::ShallowCopy(ActivityExchangeRecord& target,
                                                            const ActivityExchangeRecord& source)
{
    return Copy(target, source, false);
}

ShowGameData::ShowGameData(int first, int second, const char16_t* text) : mFirst(first), mSecond(second), mText(nullptr)
{
    if (!text)
        return;
    mText = SysAllocString(text);
    // SysAllocString reports failure as null, which would otherwise look like an absent text.
    if (!mText)
        throw std::bad_alloc();
}

ShowGameData::~ShowGameData() { SysFreeString(mText); }

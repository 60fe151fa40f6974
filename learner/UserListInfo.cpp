/*
 * Builds the descriptions of the learner's lists and copies the describing values between them,
 * limiting the owner's length on construction.
 */
#include "learner/UserListInfo.h"

#include <algorithm>

namespace {

// Cuts the owner to 35 characters: one of 40 keeps its first 35, a shorter or empty one stays
// whole.
std::string Owner(std::string_view owner)
{
    return std::string(owner.substr(0, std::min(owner.size(), UserListInfo::kOwnerSize - 1)));
}

}  // namespace

UserListInfo::UserListInfo(std::string_view name, std::string_view titleCode, int32_t value, std::string_view owner,
                           char kind)
    : mKind(kind), mName(name), mTitleCode(titleCode), mValue(value), mOwner(Owner(owner))
{
}

UserListInfo& UserListInfo::operator=(const UserListInfo& other)
{
    if (this == &other)
        return *this;
    mName = other.mName;
    mTitleCode = other.mTitleCode;
    mValue = other.mValue;
    mOwner = other.mOwner;
    return *this;
}

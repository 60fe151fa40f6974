// The description of one of the learner's named lists: its kind ("b" bookmarks, "c" check-words,
// "n" notes), whether it is its collection's current list, the two flags the list chooser offers
// it by, its name, the title code it belongs to (the preference section it was read from), a value
// and its owner. A collection of them is a UserListCollection.
#pragma once

#include "foundation/LINKLIST.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class UserListInfo {
public:
    static constexpr std::size_t kOwnerSize = 36;

    UserListInfo(std::string_view name, std::string_view titleCode, int32_t value, std::string_view owner, char kind);
    UserListInfo(const UserListInfo&) = delete;
    // Copies the name, title code, value and owner; the kind and the flags stay.
    UserListInfo& operator=(const UserListInfo& other);

    char mKind;
    uint8_t mCurrent = 0;
    uint8_t mOffered = 1;  // the chooser offers a list whose second or third flag is set
    uint8_t mThirdFlag = 0;
    std::string mName;
    std::string mTitleCode;
    int32_t mValue;
    std::string mOwner;  // at most kOwnerSize - 1 characters
};

using UserListCollection = LINKLIST<UserListInfo>;

#include "QVData/TitleList.h"

#include "foundation/LanguageTable.h"
#include "foundation/UnicodeCharDatabase.h"
#include "foundation/UnicodeString.h"

#include <string>

TitleList::~TitleList() { DeleteAll(); }

void TitleList::DeleteItem(CTitleListItem* entry) { delete entry; }

bool TitleList::NameSortsAfter(const UnicodeString& a, const UnicodeString& b)
{
    const uint32_t lengthA = a.GetLength();
    const uint32_t lengthB = b.GetLength();
    const uint32_t shorter = lengthA < lengthB ? lengthA : lengthB;
    if (shorter > 0 && lengthA != lengthB && UnicodeCharDatabase::IsDecimalDigit(a.GetAt(shorter - 1)) &&
        UnicodeCharDatabase::IsDecimalDigit(b.GetAt(shorter - 1)))
        return lengthA > lengthB;
    for (uint32_t i = 0; i < shorter; ++i) {
        if (a.GetAt(i) != b.GetAt(i))
            return a.GetAt(i) > b.GetAt(i);
    }
    return lengthA > lengthB;
}

int32_t TitleList::Compare(const CTitleListItem* a, const CTitleListItem* b)
{
    const bool lateA = a->mGroupKey >= kLateKey;
    const bool lateB = b->mGroupKey >= kLateKey;
    if (lateA != lateB)
        return lateA ? 1 : -1;
    const int32_t offset = lateA ? kLateOffset : 0;
    const int32_t groupA = a->mGroupKey - offset;
    const int32_t groupB = b->mGroupKey - offset;
    if (groupA != groupB)
        return groupA < groupB ? -1 : 1;

    if (a->mTargetKey != b->mTargetKey) {
        const LanguageTable& table = GetLanguageTable();
        const std::string nameA = table.LoadDisplayName(a->mTargetKey - offset);
        const std::string nameB = table.LoadDisplayName(b->mTargetKey - offset);
        return nameA.compare(nameB) < 0 ? -1 : 1;
    }
    return NameSortsAfter(a->mName, b->mName) ? 1 : -1;
}

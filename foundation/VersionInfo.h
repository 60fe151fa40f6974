// Version information of the program and of its modules: six texts of a module's version resource,
// kept in a table of 15 slots (0 the program, 1 the language resource module, 2 and up the activity
// modules).
#pragma once

#include "platform/windef.h"

#include <cstddef>

struct VersionInfo {
    static constexpr std::size_t kTextSize = 128;

    char ProductName[kTextSize];
    char CompanyName[kTextSize];
    char FileDescription[kTextSize];
    char ProductVersion[kTextSize];
    char LegalCopyright[kTextSize];
    char LegalTrademarks[kTextSize];

    // Zero-filled.
    VersionInfo();
    void Clear();
};

constexpr int kVersionInfoSlots = 15;

// Fills `record` from the version resource of the module's file (the null handle is the program).
// The record is zero-filled first; false when the module has no readable version resource. Each
// text is cut to 127 characters.
bool ReadVersionInfo(HMODULE module, VersionInfo& record);

// Copies into slot n / the record of slot n. n outside 0..14 throws std::out_of_range with the
// text "invalid vector<T> subscript".
void SetVersionInfoSlot(int n, const VersionInfo& record);
VersionInfo& GetVersionInfoSlot(int n);

// The program's record and the language resource module's record.
VersionInfo& GetAppVersionInfo();
VersionInfo& GetResourceVersionInfo();
// Zero-fills both records and every slot (start-up and exit).
void ResetVersionRecords();

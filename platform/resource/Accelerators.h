// Accelerator tables: loaded by number from a module into a handle that the message loop's
// TranslateAccelerator reads.
#pragma once

#include "platform/windef.h"

#include <optional>
#include <vector>

// ACCEL flags with their Windows values.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

// One accelerator: the key (a virtual key with FVIRTKEY, else a character code) and its command.
struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
    constexpr bool operator==(const ACCEL&) const = default;
};

// The table `tableName` (MAKEINTRESOURCE(id)) of the module (null: the executable). Loading the
// same table again gives the same handle. Null with the last error as for LoadString when missing.
HACCEL LoadAccelerators(HINSTANCE module, LPCSTR tableName);
// Copies up to `count` entries and returns how many were copied; with a null `entries`, returns
// the table's size. 0 for an unknown handle.
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
// Forgets the handle; a later LoadAccelerators makes a new one. FALSE for an unknown handle.
BOOL DestroyAcceleratorTable(HACCEL table);

namespace platform {

// The entries of a loaded table; null for an unknown handle.
const std::vector<ACCEL>* AcceleratorEntries(HACCEL table);

}  // namespace platform

// Finding a module's compiled resources, shared by the resource calls of this folder.
#pragma once

#include "platform/resource/ResourceData.h"
#include "platform/windef.h"

namespace platform {

// The module's resource table (null handle: the executable). When there is none, sets the last
// error (ERROR_INVALID_HANDLE for a handle that is not loaded, ERROR_RESOURCE_DATA_NOT_FOUND for a
// module without resources) and returns null.
const MtRcTable* ResourceTableOf(HINSTANCE module);

// Records of a kind by number; null with ERROR_RESOURCE_NAME_NOT_FOUND when missing.
const MtRcString* FindStringRecord(HINSTANCE module, UINT id);
const MtRcMenu* FindMenuRecord(HINSTANCE module, UINT id);
const MtRcAccelTable* FindAccelRecord(HINSTANCE module, UINT id);
const MtRcDialog* FindDialogRecord(HINSTANCE module, UINT id);
const MtRcCursor* FindCursorRecord(HINSTANCE module, UINT id);

}  // namespace platform

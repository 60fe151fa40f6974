/*
 * Holds one global memory block at a time, releasing the previous one before taking or borrowing
 * another.
 */
#include "ui/ClipboardRecords.h"

ClipboardMediumRecord::~ClipboardMediumRecord() { Free(); }

void ClipboardMediumRecord::TakeGlobal(HGLOBAL memory)
{
    Free();
    mGlobal = memory;
    mOwnsMemory = static_cast<bool>(memory);
}

void ClipboardMediumRecord::BorrowGlobal(HGLOBAL memory)
{
    Free();
    mGlobal = memory;
    mOwnsMemory = false;
}

void* ClipboardMediumRecord::Lock() { return mGlobal ? GlobalLock(mGlobal) : nullptr; }

void ClipboardMediumRecord::Free()
{
    if (mOwnsMemory && mGlobal) {
        // GlobalUnlock answers nonzero while locks remain, so this undoes repeated Lock calls.
        while (GlobalUnlock(mGlobal)) {}
        GlobalFree(mGlobal);
    }
    mGlobal = HGLOBAL();
    mOwnsMemory = false;
}

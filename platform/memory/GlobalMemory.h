// Global memory blocks: handles that are 32-bit ids resolved through a table, lock counts, and
// zero-filled allocation. Handles are never reused within a run, so a stale handle fails cleanly
// (ERROR_INVALID_HANDLE) instead of reaching another block.
#pragma once

#include "platform/windef.h"

#include <cstddef>

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
// Bits of the GlobalFlags answer.
constexpr UINT GMEM_DISCARDED = 0x4000;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

constexpr DWORD ERROR_NOT_LOCKED = 158;

// A new block of `bytes` bytes (zero-filled with GMEM_ZEROINIT); null on failure.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block's address. A movable block's lock count goes up by one (fixed blocks keep 0).
// Null for an invalid handle.
LPVOID GlobalLock(HGLOBAL memory);
// Takes one lock off a movable block: TRUE while still locked; FALSE with last error 0 when the
// count reaches 0, FALSE with ERROR_NOT_LOCKED when it was not locked (and for fixed blocks).
BOOL GlobalUnlock(HGLOBAL memory);
// Changes the size (the new part zero-filled with GMEM_ZEROINIT) and keeps the handle. The block
// may move when GMEM_MOVEABLE is given or when it is movable and unlocked; otherwise it must grow in
// place, which fails when it cannot. With GMEM_MODIFY only the movable attribute changes (fixed to
// movable with GMEM_MOVEABLE). Null on failure, the block unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL memory, size_t bytes, UINT flags);
// The size asked for; 0 for an invalid handle.
size_t GlobalSize(HGLOBAL memory);
// Frees the block, locked or not: null on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL memory);
// The lock count in the low byte; GMEM_INVALID_HANDLE for an invalid handle.
UINT GlobalFlags(HGLOBAL memory);
// The handle of a block from its address (the start of the block); null when none has it.
HGLOBAL GlobalHandle(LPCVOID address);

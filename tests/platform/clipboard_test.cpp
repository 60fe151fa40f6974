// The clipboard functions on the in-process backend: registered formats, data objects and their
// references, and a clipboard that cannot be opened.
#include "platform/clipboard/Clipboard.h"
#include "platform/clipboard/memory/MemoryClipboard.h"
#include "platform/memory/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Returns a movable block holding the text and its closing zero, so "first" takes 6 bytes. The
// caller owns the handle until it hands it to SetData or frees it.
HGLOBAL BlockOf(const std::string& bytes)
{
    HGLOBAL block = GlobalAlloc(GHND, bytes.size() + 1);
    std::memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    return block;
}

std::string TextOf(HGLOBAL block)
{
    // The bytes are copied into the string before the unlock, so the result no longer depends on
    // the block. Reading stops at the first zero byte, which is why BlockOf stores one.
    const std::string text(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
    return text;
}

class ClipboardTest : public ::testing::Test {
protected:
    // The backend is a member of the fixture, so TearDown has to clear the global pointer before
    // that member is destroyed.
    void SetUp() override { platform::SetClipboardBackend(&memory); }
    void TearDown() override { platform::SetClipboardBackend(nullptr); }

    platform::MemoryClipboard memory;
};

TEST(ClipboardFormatTest, NamesGiveTheSameNumberWithoutRegardToCase)
{
    const UINT first = RegisterClipboardFormat("Test Format One");
    // Registered formats are numbered from 0xC000 up, clear of predefined ones such as CF_TEXT,
    // which has no registered name to give back below.
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("test format ONE"), first);
    EXPECT_NE(RegisterClipboardFormat("Test Format Two"), first);
    EXPECT_EQ(GetClipboardFormatName(first), "Test Format One");
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(RegisterClipboardFormat(nullptr), 0u);
    EXPECT_EQ(GetClipboardFormatName(CF_TEXT), "");
}

TEST_F(ClipboardTest, DataObjectRoundTripThroughTheClipboard)
{
    const UINT format = RegisterClipboardFormat("Round Trip");
    auto* object = new ClipboardDataObject;
    EXPECT_TRUE(object->SetData(CF_TEXT, BlockOf("first")));
    EXPECT_TRUE(object->SetData(CF_TEXT, BlockOf("second")));  // replaces (and frees) the first
    EXPECT_TRUE(object->SetData(format, BlockOf("own")));
    // A null block is refused and leaves the earlier data in place: the format is still offered
    // when the object is read back.
    EXPECT_FALSE(object->SetData(format, HGLOBAL()));
    EXPECT_TRUE(OleSetClipboard(object));
    // The test gives up its own reference before reading, so what follows depends on what the
    // clipboard kept.
    object->Release();

    ClipboardDataObject* read = OleGetClipboard();
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->QueryGetData(CF_TEXT));
    EXPECT_TRUE(read->QueryGetData(format));
    EXPECT_FALSE(read->QueryGetData(format + 1));
    HGLOBAL text = read->GetData(CF_TEXT);
    EXPECT_EQ(TextOf(text), "second");
    // GetData hands out a block that the caller must free.
    GlobalFree(text);
    EXPECT_EQ(read->GetData(format + 1), HGLOBAL());
    read->Release();
}

TEST_F(ClipboardTest, AClosedClipboardRefusesBothWays)
{
    memory.SetOpenable(false);
    auto* object = new ClipboardDataObject;
    object->SetData(CF_TEXT, BlockOf("x"));
    EXPECT_FALSE(OleSetClipboard(object));
    EXPECT_EQ(OleGetClipboard(), nullptr);
    // A null object needs an open clipboard too.
    EXPECT_FALSE(OleSetClipboard(nullptr));
    object->Release();
}

TEST_F(ClipboardTest, ReferencesKeepTheObject)
{
    auto* object = new ClipboardDataObject;
    // A new object starts with one reference, held by its creator, so the first AddRef gives 2 and
    // the second Release ends at 0.
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_EQ(object->Release(), 0u);
}

TEST(DataObjectClassTest, OnlyRegisteredProgIdsMakeObjects)
{
    EXPECT_EQ(platform::CreateDataObject("Test.Object"), nullptr);
    platform::RegisterDataObjectClass("Test.Object");
    // The class is found without regard to case, as format names are.
    ClipboardDataObject* object = platform::CreateDataObject("test.OBJECT");
    ASSERT_NE(object, nullptr);
    object->Release();
    platform::UnregisterDataObjectClass("Test.Object");
    EXPECT_EQ(platform::CreateDataObject("Test.Object"), nullptr);
}

}  // namespace

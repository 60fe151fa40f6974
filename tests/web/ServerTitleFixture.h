// A logged-on web client whose catalog holds the server's title "ENF01" (sound "x-qv-601",
// version 601) as its current title, for the tests of the sound, movie and list requests.
#pragma once

#include "QVData/CTitleListItem.h"
#include "QVData/MediaLocator.h"
#include "QVData/TitleList.h"
#include "tests/web/WebClientFixture.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace webtest {

class ServerTitleTest : public WebClientTest {
protected:
    void SetUp() override
    {
        WebClientTest::SetUp();
        mLevelBefore = CurrentMediaLevel;
        mItem = mCatalog.Append(new CTitleListItem());
        mItem->SetTitleCode("ENF01");
        std::strcpy(mItem->SoundFormat, "x-qv-601");
        mItem->SoundVersion = 601;
        mItem->Sound = 1;
        mServer.AddUser("ann", "pw", {"EJ"});
        ASSERT_TRUE(mClient->Connect(&mCatalog, "ann", "pw", mServer.Address(), "", ""));
        ASSERT_EQ(mClient->Login(), 200);
        mClient->SetCurrentTitle(mItem);
        mServer.ClearRequests();
    }
    void TearDown() override
    {
        CurrentMediaLevel = mLevelBefore;
        WebClientTest::TearDown();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return ::SendMessage(mClient->GetSafeHwnd(), message, wParam, lParam);
    }
    std::string TempMedia(const std::string& name) const { return mFolder / ("TempMedia/" + name); }
    bool InTempMedia(const std::string& name) const { return std::filesystem::exists(TempMedia(name)); }
    // The last request the server received, whole.
    std::string LastRequest() const
    {
        const auto requests = mServer.Requests();
        return requests.empty() ? std::string() : requests.back();
    }

    TitleList mCatalog;
    CTitleListItem* mItem = nullptr;
    int mLevelBefore = 4;
};

}  // namespace webtest

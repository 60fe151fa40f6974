// Loading the script table's conversion tables ahead, on another thread, while converters of the
// same encodings are made: each encoding still has one table, shared by every converter. A test
// executable of its own, so that no table is loaded before the test starts.
#include "foundation/CodeConverter.h"
#include "foundation/ScriptTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<CodeConverter> Make(int encoding)
{
    CodeConverter* converter = nullptr;
    return std::unique_ptr<CodeConverter>(CreateCodeConverter(encoding, converter) ? converter : nullptr);
}

// Every encoding the script table's conversions use, alternatives included, from the last row on,
// so that this thread and the preload start at opposite ends.
std::vector<int> EncodingsFromTheEnd()
{
    std::vector<int> encodings;
    const auto rows = GetScriptTable();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (int d = row->descriptorCount - 1; d >= 0; --d) {
            for (const int encoding : {row->descriptors[d].alternativeEncoding, row->descriptors[d].encoding}) {
                if (encoding >= 0)
                    encodings.push_back(encoding);
            }
        }
    }
    return encodings;
}

TEST(TablePreload, ConvertersMadeDuringAPreloadShareOneTablePerEncoding)
{
    std::map<int, std::unique_ptr<CodeConverter>> during;
    {
        std::jthread preload([] { PreloadScriptTables(kAllScripts); });
        for (const int encoding : EncodingsFromTheEnd()) {
            if (during.count(encoding))
                continue;
            if (std::unique_ptr<CodeConverter> converter = Make(encoding))  // none for encodings without a table
                during.emplace(encoding, std::move(converter));
        }
    }
    ASSERT_GT(during.size(), 1u);
    for (const auto& [encoding, converter] : during) {
        EXPECT_EQ(&Make(encoding)->GetTable(), &converter->GetTable()) << encoding;
    }
}

}  // namespace

/*
 * Checks the Windows-style module calls, such as LoadLibrary, GetProcAddress and
 * GetModuleFileName, against shared modules that are ELF files. The usual path is to load a module
 * by bare name or full path, look up exports by ordinal or name, then free it, with failures read
 * back through GetLastError and LastModuleErrorDetail. The program folder, the table of loaded
 * modules and the last error outlast a single test, so a test sets or clears what it depends on.
 * One test reads a symbol's bytes straight from the file and proves that this loads nothing.
 */
#include "platform/LastError.h"
#include "platform/fs/Paths.h"
#include "platform/module/ElfSymbol.h"
#include "platform/module/Module.h"
#include "platform/winconst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

namespace {

// The build has to define both folder macros as strings, or this does not compile.
const std::string kProgramDir = MT_PROGRAM_DIR;
const std::string kTestModules = MT_TEST_MODULE_DIR;

// Each test starts with the program folder of the build and leaves it so.
class ModuleTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a changed program folder cannot reach the
    // next test. It frees no modules: a test must do that itself, because others expect EngRes.DLL
    // not to be loaded.
    void TearDown() override { platform::SetProgramFolder(""); }
};

TEST_F(ModuleTest, FindsTheModuleInTheProgramFolderWhateverTheCase)
{
    platform::SetProgramFolder(kProgramDir);
    // The last name has no extension, so the lookup has to supply it as well as ignore case.
    for (const char* name : {"EngRes.DLL", "engres.dll", "ENGRES.DLL", "EngRes"}) {
        HMODULE m = LoadLibrary(name);
        ASSERT_TRUE(m) << name << ": " << platform::LastModuleErrorDetail();
        // The module's name is reported as stored on disk with links resolved, hence canonical()
        // on the expected side.
        EXPECT_EQ(platform::ModuleFileName(m), std::filesystem::canonical(kProgramDir + "/EngRes.DLL").string());
        EXPECT_TRUE(FreeLibrary(m));
    }
}

TEST_F(ModuleTest, FindsAFileStoredInLowerCaseByItsMixedCaseName)
{
    // The test module is stored as "gerres.dll".
    platform::SetProgramFolder(kTestModules);
    HMODULE m = LoadLibrary("GerRes.DLL");
    ASSERT_TRUE(m) << platform::LastModuleErrorDetail();
    EXPECT_EQ(std::filesystem::path(platform::ModuleFileName(m)).filename(), "gerres.dll");
    FreeLibrary(m);

    m = LoadLibrary((kTestModules + "\\GERRES.DLL").c_str());  // a full path with a backslash
    ASSERT_TRUE(m);
    FreeLibrary(m);
}

TEST_F(ModuleTest, OrdinalExportsAreTheOrdinalSymbols)
{
    HMODULE m = LoadLibrary((kProgramDir + "/EngRes.DLL").c_str());
    ASSERT_TRUE(m);
    // MAKEINTRESOURCE puts the number 22 in the pointer itself. GetProcAddress turns it into the
    // symbol name "ordinal_22", which the second lookup below confirms by reaching the same
    // address.
    auto languageId = platform::GetProcAddressAs<int32_t (*)()>(m, MAKEINTRESOURCE(22));
    ASSERT_NE(languageId, nullptr);
    EXPECT_EQ(languageId(), 3);
    // The same function by its symbol's name.
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(m, "ordinal_22")), reinterpret_cast<void*>(languageId));
    FreeLibrary(m);
}

TEST_F(ModuleTest, MissingExportGivesNullAndProcNotFound)
{
    HMODULE m = LoadLibrary((kTestModules + "/NoLayRes.DLL").c_str());
    ASSERT_TRUE(m) << platform::LastModuleErrorDetail();
    // Clears any older error, so that the code read below must come from the failed lookup.
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(24)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    // The detail text names the symbol that was tried, which is how a missing ordinal can be
    // traced to the module's source.
    EXPECT_NE(platform::LastModuleErrorDetail().find("ordinal_24"), std::string::npos);
    EXPECT_NE(GetProcAddress(m, MAKEINTRESOURCE(22)), nullptr);
    // A function of a library the module uses is not one of its exports.
    EXPECT_EQ(GetProcAddress(m, "malloc"), nullptr);
    FreeLibrary(m);
}

TEST_F(ModuleTest, MissingModuleGivesNullAndTheErrorForTheProgramsMessage)
{
    platform::SetProgramFolder(kTestModules);
    SetLastError(0);
    EXPECT_FALSE(LoadLibrary("KorRes.DLL"));
    DWORD error = GetLastError();
    EXPECT_EQ(error, ERROR_MOD_NOT_FOUND);
    // The text for the code is fixed wording, compared in full.
    EXPECT_EQ(platform::LastErrorText(error), "The specified module could not be found.");
    char text[200];
    std::snprintf(text, sizeof text, "LoadLibrary(%s) failed.\nGetLastError=%d", "KorRes.DLL", static_cast<int>(error));
    EXPECT_STREQ(text, "LoadLibrary(KorRes.DLL) failed.\nGetLastError=126");
}

TEST_F(ModuleTest, ABareNameIsNeverLookedForInTheCurrentFolder)
{
    // The current folder holds a module of the name; the program folder does not.
    const std::string emptyProgramFolder = ::testing::TempDir() + "mt_empty_program_folder";
    std::filesystem::create_directories(emptyProgramFolder);
    platform::SetProgramFolder(emptyProgramFolder);
    // The current folder belongs to the whole process. Results are therefore only stored until it
    // is restored, and checked afterwards, so no early exit can leave later tests in the wrong
    // folder.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(kTestModules);
    SetLastError(0);
    const HMODULE planted = LoadLibrary("NoLayRes.DLL");
    const DWORD error = GetLastError();
    // FindModuleFile must follow the same search rule as LoadLibrary and answers a miss with an
    // empty string.
    const std::string found = platform::FindModuleFile("NoLayRes.DLL");
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(emptyProgramFolder);
    EXPECT_FALSE(planted);
    EXPECT_EQ(error, ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(found, "");
    if (planted)
        FreeLibrary(planted);
}

TEST_F(ModuleTest, FileThatIsNotAModuleIsABadFormat)
{
    std::string path = ::testing::TempDir() + "NotAModule.dll";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // "MZ" opens a Windows executable, so the content looks like a module of the wrong kind and
    // not like random text.
    std::fputs("MZ this is not an ELF file", f);
    std::fclose(f);
    EXPECT_FALSE(LoadLibrary(path.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
    EXPECT_FALSE(platform::LastModuleErrorDetail().empty());
    std::remove(path.c_str());

    // A folder exists but cannot be loaded as a file, which gives a different error from a bad
    // format.
    EXPECT_FALSE(LoadLibrary(::testing::TempDir().c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(LoadLibrary(""));
    EXPECT_FALSE(LoadLibrary(nullptr));
}

TEST_F(ModuleTest, LoadingTwiceCountsReferences)
{
    std::string path = kTestModules + "/NoLayRes.DLL";
    HMODULE a = LoadLibrary(path.c_str());
    HMODULE b = LoadLibrary(path.c_str());
    ASSERT_TRUE(a);
    // A second load of the same file returns the same handle and adds a reference, so two
    // FreeLibrary calls are needed before it is gone.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_NE(GetProcAddress(b, MAKEINTRESOURCE(22)), nullptr);  // still loaded
    EXPECT_TRUE(FreeLibrary(b));
    // Freed: the handle is stale and never comes back.
    EXPECT_EQ(GetProcAddress(b, MAKEINTRESOURCE(22)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FreeLibrary(b));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HMODULE c = LoadLibrary(path.c_str());
    // Handle values are not reused after the last free. A stale copy such as b therefore cannot
    // reach the newly loaded module.
    EXPECT_NE(c, b);
    FreeLibrary(c);
}

TEST_F(ModuleTest, GetModuleHandleFindsLoadedModulesByName)
{
    // A null name stands for the executable itself, which needs no load.
    EXPECT_TRUE(GetModuleHandle(nullptr));
    // Asking for a handle never loads the file. The name is unknown until LoadLibrary has run and
    // again after the last FreeLibrary.
    EXPECT_FALSE(GetModuleHandle("EngRes.DLL"));
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    HMODULE m = LoadLibrary((kProgramDir + "/EngRes.DLL").c_str());
    ASSERT_TRUE(m);
    EXPECT_EQ(GetModuleHandle("engres.dll"), m);
    EXPECT_EQ(GetModuleHandle("ENGRES"), m);
    EXPECT_EQ(GetModuleHandle((kProgramDir + "/EngRes.DLL").c_str()), m);
    FreeLibrary(m);
    EXPECT_FALSE(GetModuleHandle("EngRes.DLL"));
}

TEST_F(ModuleTest, GetModuleFileNameOfTheExecutableAndItsBufferRule)
{
    std::string exe = std::filesystem::canonical("/proc/self/exe").string();
    char buffer[4096];
    DWORD n = GetModuleFileName(nullptr, buffer, sizeof buffer);
    EXPECT_EQ(n, exe.size());
    EXPECT_EQ(std::string(buffer), exe);
    EXPECT_EQ(GetModuleHandle(nullptr), GetModuleHandle(nullptr));

    // Cut to size - 1 characters and a NUL, returning size.
    char small[6];
    SetLastError(0);
    // With 6 bytes, 5 characters of the path and the NUL fit. The return value is 6, the buffer
    // size, and not the length of the path.
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), exe.substr(0, 5));

    // A number that was not handed out as a handle gives length 0 and an error.
    EXPECT_EQ(GetModuleFileName(HMODULE(987654u), buffer, sizeof buffer), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(ModuleTest, ElfSymbolBytesAreReadWithoutLoading)
{
    std::string path = kProgramDir + "/EngRes.DLL";
    std::vector<uint8_t> bytes;
    // The third argument is the largest size accepted, here 65536 bytes.
    ASSERT_EQ(platform::ReadElfSymbolBytes(path, "mt_version_info", 1 << 16, bytes), platform::ElfSymbolResult::Found);
    ASSERT_GT(bytes.size(), 60u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MTVI");
    // The symbol has more than 60 bytes, so a limit of 16 refuses it as NoSymbol and does not cut
    // it short. The next check shows that a name must match whole, not by its beginning.
    EXPECT_EQ(platform::ReadElfSymbolBytes(path, "mt_version_info", 16, bytes), platform::ElfSymbolResult::NoSymbol);
    EXPECT_EQ(platform::ReadElfSymbolBytes(path, "mt_version_inf", 1 << 16, bytes),
              platform::ElfSymbolResult::NoSymbol);
    EXPECT_FALSE(GetModuleHandle("EngRes.DLL"));

    // The first kilobyte of the module: its section table is missing.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> head(1024);
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // Serves reads from the 1024 bytes in memory. Subtracting offset from the size, after checking
    // that it is not larger, avoids an overflow in offset + count: at offset 1000 only 24 bytes
    // remain, so a read of 64 fails.
    platform::FileBytesReader read = [&](uint64_t offset, size_t count, uint8_t* out) {
        if (offset > head.size() || count > head.size() - offset)
            return false;
        std::copy_n(head.begin() + offset, count, out);
        return true;
    };
    EXPECT_EQ(platform::ReadElfSymbolBytes(read, "mt_version_info", 1 << 16, bytes), platform::ElfSymbolResult::NotElf);
    EXPECT_EQ(platform::ReadElfSymbolBytes(kProgramDir + "/missing.DLL", "x", 16, bytes),
              platform::ElfSymbolResult::NotElf);
}

TEST_F(ModuleTest, IntegerResourceNames)
{
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(22)));
    // 65535 is the largest number that fits the 16 bits of an integer name; a real string pointer
    // lies above that range.
    EXPECT_TRUE(IS_INTRESOURCE(MAKEINTRESOURCE(65535)));
    EXPECT_FALSE(IS_INTRESOURCE("ordinal_22"));
}

}  // namespace

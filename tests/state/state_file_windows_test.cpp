// The Windows file layer, run under Wine: names outside the ANSI code page, links, and a save
// that cannot be put in place.
#include "calculator/state/state_file.h"
#include "base/messages.h"
#include "tests/state/file_helpers.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace brindale {
namespace {

namespace fs = std::filesystem;
using test::errorOf;
using test::image;
using test::put;
using test::slurp;

// Sets or clears a variable for the test and puts the old value back after it.
class ScopedVariable {
public:
    ScopedVariable(const wchar_t* name, const wchar_t* value) : name_(name)
    {
        wchar_t old[32768];
        const DWORD n = ::GetEnvironmentVariableW(name, old, 32768);
        had_ = n > 0 || ::GetLastError() != ERROR_ENVVAR_NOT_FOUND;
        old_.assign(old, n);
        ::SetEnvironmentVariableW(name, value);
    }
    ~ScopedVariable() { ::SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }

private:
    const wchar_t* name_;
    std::wstring old_;
    bool had_ = false;
};

// "José", "Zoë" and a name outside the Basic Multilingual Plane: none survive a narrow code page.
const std::wstring kUserName = L"Jos\u00e9 Zo\u00eb \U0001F404";
const std::string kUserNameUtf8 = "Jos\xc3\xa9 Zo\xc3\xab \xf0\x9f\x90\x84";

class StateFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / (L"brindale-" + kUserName + L"-" + std::to_wstring(::GetCurrentProcessId()));
        fs::remove_all(dir);
        ASSERT_TRUE(fs::create_directories(dir));
        path = stateFilePath(utf8(dir));
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string utf8(const fs::path& p)
    {
        const auto u8 = p.u8string();
        return std::string(u8.begin(), u8.end());
    }
    fs::path native() const { return dir / kStateFileName; }
    int entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
    std::string path;
};

TEST(TempDirectory, TakesTempThenTmpThenCTemp)
{
    struct Case {
        const wchar_t* temp;
        const wchar_t* tmp;
        std::string directory;
    } cases[] = {
        {L"C:\\t1", L"C:\\t2", "C:\\t1"},
        {nullptr, L"C:\\t2", "C:\\t2"},
        {L"", L"C:\\t2", "C:\\t2"},
        {L"", L"", "C:\\TEMP"},
        {nullptr, nullptr, "C:\\TEMP"},
        {L"C:\\Users\\Jos\u00e9\\AppData\\Local\\Temp", nullptr, "C:\\Users\\Jos\xc3\xa9\\AppData\\Local\\Temp"},
        {nullptr, L"D:\\\U0001F404", "D:\\\xf0\x9f\x90\x84"},
    };
    for (const auto& c : cases) {
        ScopedVariable temp(L"TEMP", c.temp);
        ScopedVariable tmp(L"TMP", c.tmp);
        EXPECT_EQ(stateLocation().directory, c.directory);
    }
    const std::wstring longDir = L"C:\\" + std::wstring(1000, L'd');
    ScopedVariable temp(L"TEMP", longDir.c_str());
    EXPECT_EQ(stateLocation().directory, "C:\\" + std::string(1000, 'd')) << "a long value is used whole";
    EXPECT_EQ(stateFilePath("C:\\scratch\\"), "C:\\scratch\\\\tempfeed.tmp") << "nothing is normalised";
}

// The whole way the program goes: TEMP names a directory with a non-ASCII name, the file is
// saved there, read back, and replaced.
TEST_F(StateFile, SavesAndLoadsInATempNamedOutsideTheCodePage)
{
    ScopedVariable temp(L"TEMP", dir.c_str());
    const std::string file = stateFilePath(stateLocation().directory);
    EXPECT_EQ(file, path);
    EXPECT_NE(file.find(kUserNameUtf8), std::string::npos);

    EXPECT_FALSE(readStateFile(file).has_value());
    writeStateFile(file, image("abc\r\n"));
    EXPECT_EQ(slurp(native()), "abc\r\n") << "the file is where the wide name says";
    EXPECT_EQ(readStateFile(file).value(), "abc\r\n");
    writeStateFile(file, image("xy"));
    EXPECT_EQ(readStateFile(file).value(), "xy");
    EXPECT_EQ(entries(), 1) << "no temporary file is left behind";
}

TEST_F(StateFile, ADirectoryAtThePathIsNoFileAndCannotBeReplaced)
{
    fs::create_directory(native());
    EXPECT_FALSE(readStateFile(path).has_value());
    EXPECT_EQ(errorOf([&] { writeStateFile(path, image("x")); }), messages::cannotCreateFile(path));
    EXPECT_TRUE(fs::is_directory(native()));
}

TEST_F(StateFile, ALinkAtThePathIsNeitherReadNorWrittenThrough)
{
    const fs::path file = dir / L"precious";
    const fs::path folder = dir / L"precious folder";
    put(file, "do not touch");
    fs::create_directory(folder);
    put(folder / L"inside", "do not touch");
    const struct {
        const fs::path& target;
        DWORD flags;
    } cases[] = {{file, 0}, {folder, SYMBOLIC_LINK_FLAG_DIRECTORY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string());
        fs::remove(native());
        if (!::CreateSymbolicLinkW(native().c_str(), c.target.c_str(), c.flags))
            GTEST_SKIP() << "no symbolic links here (error " << ::GetLastError() << ")";
        EXPECT_FALSE(readStateFile(path).has_value());
        writeStateFile(path, image("state"));
        EXPECT_FALSE(fs::is_symlink(native()));
        EXPECT_EQ(slurp(native()), "state");
    }
    EXPECT_EQ(slurp(file), "do not touch");
    EXPECT_EQ(slurp(folder / L"inside"), "do not touch");
    EXPECT_EQ(entries(), 3);
}

TEST_F(StateFile, AFileLargerThanAStateFileCanBeIsAReadError)
{
    put(native(), std::string(kMaxStateFileSize + 1, 'x'));
    EXPECT_EQ(errorOf([&] { (void)readStateFile(path); }), messages::kStreamReadError);
}

TEST_F(StateFile, AMissingDirectoryCannotTakeTheFile)
{
    const std::string missing = stateFilePath(utf8(dir / L"gon\u00e9"));
    EXPECT_EQ(errorOf([&] { writeStateFile(missing, image("x")); }), messages::cannotCreateFile(missing));
}

// Another program holds the old file open without letting it be replaced: the save fails as a
// whole, the old file stays byte for byte, and the new image is not left beside it.
TEST_F(StateFile, ASaveThatCannotBePutInPlaceLeavesTheOldFileAsItWas)
{
    const std::string old(100, 'o');
    put(native(), old);
    HANDLE held = ::CreateFileW(native().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(errorOf([&] { writeStateFile(path, image(std::string(1000, 'n'))); }), messages::kStreamWriteError);
    ::CloseHandle(held);
    EXPECT_EQ(slurp(native()), old);
    EXPECT_EQ(entries(), 1);
}

TEST_F(StateFile, AnUnreadableFileIsSetAsideByRenameReplacingAnEarlierOne)
{
    EXPECT_NO_THROW(setAsideUnreadable(path)) << "nothing there is no error";
    put(native(), "first");
    setAsideUnreadable(path);
    put(native(), "second");
    setAsideUnreadable(path);
    EXPECT_FALSE(fs::exists(native()));
    EXPECT_EQ(slurp(dir / (std::wstring(native().filename()) + L".bad")), "second");
}

TEST_F(StateFile, ASaveRemovesLeftoversOfEarlierSavesOnly)
{
    const std::wstring name = native().filename();
    put(dir / (name + L".0a1b2c"), "killed half-way");
    put(dir / (name + L".lock"), "kept");
    put(dir / (name + L".0a1b2c3"), "kept");
    fs::create_directory(dir / (name + L".abcdef"));
    writeStateFile(path, image("new"));
    EXPECT_FALSE(fs::exists(dir / (name + L".0a1b2c")));
    EXPECT_TRUE(fs::exists(dir / (name + L".lock")));
    EXPECT_TRUE(fs::exists(dir / (name + L".0a1b2c3")));
    EXPECT_TRUE(fs::is_directory(dir / (name + L".abcdef")));
    EXPECT_EQ(slurp(native()), "new");
}

TEST_F(StateFile, AnEmptyPlaceLoadsTheFirstFormerFileOnce)
{
    const fs::path former = dir / L"old.tmp";
    put(former, "old sheet");
    EXPECT_EQ(readStateFile(path, {utf8(dir / L"none.tmp"), utf8(former)}).value(), "old sheet");
    put(native(), "new sheet");
    EXPECT_EQ(readStateFile(path, {utf8(former)}).value(), "new sheet");
}

} // namespace
} // namespace brindale

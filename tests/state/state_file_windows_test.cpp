// The Windows file layer, run under Wine: where the sheet lives, names outside the ANSI code
// page, links, and a save that cannot be put in place.
#include "calculator/state/state_file.h"
#include "base/messages.h"
#include "tests/state/file_helpers.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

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

// A value of the user's registry, put back as it was (or removed, if it was not there) after
// the test.
class SavedRegistryValue {
public:
    SavedRegistryValue(const wchar_t* key, const wchar_t* name) : name_(name)
    {
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                              &key_, nullptr) != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot open a key of the user's registry";
            key_ = nullptr;
            return;
        }
        DWORD size = 0;
        had_ = ::RegQueryValueExW(key_, name_, nullptr, &type_, nullptr, &size) == ERROR_SUCCESS;
        old_.resize(size);
        if (had_)
            ::RegQueryValueExW(key_, name_, nullptr, &type_, old_.data(), &size);
    }
    ~SavedRegistryValue()
    {
        if (!key_)
            return;
        if (had_)
            set(type_, old_.data(), old_.size());
        else
            ::RegDeleteValueW(key_, name_);
        ::RegCloseKey(key_);
    }
    SavedRegistryValue(const SavedRegistryValue&) = delete;
    SavedRegistryValue& operator=(const SavedRegistryValue&) = delete;

    void set(DWORD type, const BYTE* data, size_t size)
    {
        if (!key_)
            return;
        EXPECT_EQ(::RegSetValueExW(key_, name_, 0, type, data, static_cast<DWORD>(size)), ERROR_SUCCESS);
    }

private:
    const wchar_t* name_;
    HKEY key_ = nullptr;
    bool had_ = false;
    DWORD type_ = REG_NONE;
    std::vector<BYTE> old_;
};

// Points the user's local application data elsewhere through the registry value the known
// folder is read from. Wine writes the folder it finds into the older "Shell Folders" key as
// well, so that value is put back too.
class RedirectedLocalAppData {
public:
    explicit RedirectedLocalAppData(const std::wstring& folder)
    {
        userShellFolders_.set(REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                              (folder.size() + 1) * sizeof(wchar_t));
    }

private:
    static constexpr const wchar_t* kExplorer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
    SavedRegistryValue shellFolders_{(std::wstring(kExplorer) + L"Shell Folders").c_str(), L"Local AppData"};
    SavedRegistryValue userShellFolders_{(std::wstring(kExplorer) + L"User Shell Folders").c_str(), L"Local AppData"};
};

// "José", "Zoë" and a name outside the Basic Multilingual Plane: none survive a narrow code page.
const std::wstring kUserName = L"Jos\u00e9 Zo\u00eb \U0001F404";
const std::string kUserNameUtf8 = "Jos\xc3\xa9 Zo\xc3\xab \xf0\x9f\x90\x84";
// Letters, Latin and Greek, that no single ANSI code page holds together.
const std::wstring kProfileName = L"Jos\u00e9 Zo\u00eb \u0396\u03c9\u03ae";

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

// The sheet has a folder of its own in the local application data, which Windows does not
// clean; the temporary folders where earlier versions kept it are looked at while that folder
// holds none. Only without the known folder does the sheet stay in the first of them.
TEST_F(StateFile, LivesInTheLocalAppDataElseInTempThenTmpThenCTemp)
{
    const fs::path local = dir / kProfileName / L"Local";
    fs::create_directories(local);
    const std::string ownFolder = utf8(local) + "\\Brindale";
    const std::wstring missing = (dir / L"no such folder").wstring();
    struct Case {
        bool knownFolder;
        const wchar_t* temp;
        const wchar_t* tmp;
        std::string directory;
        std::vector<std::string> former;
    } cases[] = {
        {true, L"C:\\t1", L"C:\\t2", ownFolder,
         {"C:\\t1\\tempfeed.tmp", "C:\\t2\\tempfeed.tmp", "C:\\TEMP\\tempfeed.tmp"}},
        {true, nullptr, L"C:\\t2", ownFolder, {"C:\\t2\\tempfeed.tmp", "C:\\TEMP\\tempfeed.tmp"}},
        {true, L"", nullptr, ownFolder, {"C:\\TEMP\\tempfeed.tmp"}},
        {true, L"C:\\Users\\Jos\u00e9\\AppData\\Local\\Temp", nullptr, ownFolder,
         {"C:\\Users\\Jos\xc3\xa9\\AppData\\Local\\Temp\\tempfeed.tmp", "C:\\TEMP\\tempfeed.tmp"}},
        {false, L"C:\\t1", L"C:\\t2", "C:\\t1", {}},
        {false, nullptr, L"C:\\t2", "C:\\t2", {}},
        {false, L"", L"C:\\t2", "C:\\t2", {}},
        {false, L"", L"", "C:\\TEMP", {}},
        {false, nullptr, nullptr, "C:\\TEMP", {}},
        {false, L"C:\\Users\\Jos\u00e9\\AppData\\Local\\Temp", nullptr, "C:\\Users\\Jos\xc3\xa9\\AppData\\Local\\Temp", {}},
        {false, nullptr, L"D:\\\U0001F404", "D:\\\xf0\x9f\x90\x84", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        RedirectedLocalAppData redirected(c.knownFolder ? local.wstring() : missing);
        ScopedVariable temp(L"TEMP", c.temp);
        ScopedVariable tmp(L"TMP", c.tmp);
        const StateLocation location = stateLocation();
        EXPECT_EQ(location.directory, c.directory);
        EXPECT_EQ(location.ownFolder, c.knownFolder);
        EXPECT_EQ(location.formerFiles, c.former);
    }
    RedirectedLocalAppData redirected(missing);
    const std::wstring longDir = L"C:\\" + std::wstring(1000, L'd');
    ScopedVariable temp(L"TEMP", longDir.c_str());
    EXPECT_EQ(stateLocation().directory, "C:\\" + std::string(1000, 'd')) << "a long value is used whole";
    EXPECT_EQ(stateFilePath("C:\\scratch\\"), "C:\\scratch\\\\tempfeed.tmp") << "nothing is normalised";
}

// The whole way the program goes: the local application data is in a folder whose name no ANSI
// code page holds, the program's own folder is made in it, and the sheet is saved there, read
// back and replaced.
TEST_F(StateFile, SavesAndLoadsInALocalAppDataNamedOutsideTheCodePage)
{
    const fs::path local = dir / kProfileName / L"Local";
    fs::create_directories(local);
    RedirectedLocalAppData redirected(local.wstring());
    ScopedVariable temp(L"TEMP", (dir / L"Temp").c_str());

    const StateLocation location = stateLocation();
    ASSERT_TRUE(location.ownFolder);
    makeStateFolder(location.directory);
    const std::string file = stateFilePath(location.directory);
    EXPECT_FALSE(readStateFile(file, location.formerFiles).has_value());
    writeStateFile(file, image("abc\r\n"));
    EXPECT_EQ(slurp(local / L"Brindale" / kStateFileName), "abc\r\n") << "the file is where the wide name says";
    EXPECT_EQ(readStateFile(file, location.formerFiles).value(), "abc\r\n");
    writeStateFile(file, image("xy"));
    EXPECT_EQ(readStateFile(file, location.formerFiles).value(), "xy");
    EXPECT_EQ(std::distance(fs::directory_iterator(local / L"Brindale"), {}), 1) << "nothing is left beside it";
}

// A user of an earlier version has the sheet in TEMP. The first start finds it there, the first
// close keeps it in the new place, and from then on the new place is read. The old file is left
// as it was: it is the user's, and an earlier version may still be started.
TEST_F(StateFile, ASheetLeftInTempComesBackOnTheFirstStartAndIsThenKeptInTheNewPlace)
{
    const fs::path local = dir / kProfileName / L"Local";
    const fs::path oldTemp = dir / L"Temp", oldTmp = dir / L"Tmp";
    for (const fs::path& p : {local, oldTemp, oldTmp})
        fs::create_directories(p);
    put(oldTemp / kStateFileName, "sheet in TEMP");
    put(oldTmp / kStateFileName, "sheet in TMP");
    RedirectedLocalAppData redirected(local.wstring());
    ScopedVariable temp(L"TEMP", oldTemp.c_str());
    ScopedVariable tmp(L"TMP", oldTmp.c_str());

    const StateLocation location = stateLocation();
    makeStateFolder(location.directory);
    const std::string file = stateFilePath(location.directory);
    EXPECT_EQ(readStateFile(file, location.formerFiles).value(), "sheet in TEMP");
    writeStateFile(file, image("kept"));
    EXPECT_EQ(readStateFile(file, location.formerFiles).value(), "kept");
    EXPECT_EQ(slurp(oldTemp / kStateFileName), "sheet in TEMP");
    EXPECT_EQ(slurp(oldTmp / kStateFileName), "sheet in TMP");
}

// Without the local application data, TEMP names a directory with a non-ASCII name, and the
// file is saved there, read back, and replaced.
TEST_F(StateFile, SavesAndLoadsInATempNamedOutsideTheCodePage)
{
    RedirectedLocalAppData redirected((dir / L"no such folder").wstring());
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

// Only a plain file is taken from a former place: a link there could lead to any file, and is
// passed over for the next place. Anything at the new path, even what is no file, means the
// sheet has moved already.
TEST_F(StateFile, AnEmptyPlaceLoadsTheFirstFormerPlainFile)
{
    const fs::path first = dir / L"first.tmp", second = dir / L"second.tmp", target = dir / L"elsewhere";
    put(second, "second");
    put(target, "elsewhere");
    const std::vector<std::string> former = {utf8(first), utf8(second)};
    EXPECT_EQ(readStateFile(path, former).value(), "second");
    put(first, "first");
    EXPECT_EQ(readStateFile(path, former).value(), "first");

    fs::remove(first);
    if (::CreateSymbolicLinkW(first.c_str(), target.c_str(), 0))
        EXPECT_EQ(readStateFile(path, former).value(), "second") << "a link in a former place is passed over";
    else
        ADD_FAILURE() << "no symbolic links here (error " << ::GetLastError() << ")";

    fs::create_directory(native());
    EXPECT_FALSE(readStateFile(path, former).has_value());
    fs::remove(native());
    put(native(), "new sheet");
    EXPECT_EQ(readStateFile(path, former).value(), "new sheet");
}

// A former place is a courtesy: a file there that cannot be opened (in the shared C:\TEMP,
// another user's, or one another program holds) or read is no fault of the user's sheet, and is
// passed over for the next place as a link there is.
TEST_F(StateFile, AFormerFileThatCannotBeOpenedOrReadIsPassedOver)
{
    const fs::path held = dir / L"held.tmp", large = dir / L"large.tmp", last = dir / L"last.tmp";
    put(held, "another user's sheet");
    put(large, std::string(kMaxStateFileSize + 1, 'x'));
    // Held open with no sharing at all, the file cannot be opened, as another user's cannot.
    HANDLE holder =
        ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(errorOf([&] { (void)readStateFile(utf8(held)); }), messages::cannotOpenFile(utf8(held)))
        << "read as the user's own sheet would be";

    const std::vector<std::string> former = {utf8(held), utf8(large), utf8(last)};
    std::optional<std::string> found;
    EXPECT_EQ(errorOf([&] { found = readStateFile(path, former); }), "");
    EXPECT_FALSE(found.has_value());
    put(last, "sheet");
    EXPECT_EQ(readStateFile(path, former).value(), "sheet");
    ::CloseHandle(holder);
}

} // namespace
} // namespace brindale

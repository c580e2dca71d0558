/*
 * Runs the state file functions against the real file system and environment. stateLocation picks
 * a folder from the variables, stateFilePath names the file in it, and the read, write and
 * set-aside calls work on that path with links, directories, pipes and other users' files put in
 * their way. The fixture gives each of its tests a fresh folder, while the environment is shared
 * by the whole process and so is compared after each test.
 */
#include "calculator/state/state_file.h"
#include "base/messages.h"
#include "tests/state/file_helpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brindale {
namespace {

namespace fs = std::filesystem;
using test::errorOf;
using test::image;
using test::put;
using test::slurp;

// Tests that set variables must put them back: later tests, and the program they start, read them.
class EnvironmentKept : public ::testing::EmptyTestEventListener {
    // Each entry is a whole NAME=value string, so a changed value shows as well as a new or
    // missing name. The set makes their order in environ irrelevant.
    static std::set<std::string> snapshot()
    {
        std::set<std::string> variables;
        for (char** e = environ; *e; ++e)
            variables.insert(*e);
        return variables;
    }
    void OnTestStart(const ::testing::TestInfo&) override { before_ = snapshot(); }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (snapshot() != before_)
            ADD_FAILURE() << test.name() << " left the environment changed";
    }
    std::set<std::string> before_;
};
// Registers the listener while globals are initialised, before the tests run. The comma expression
// only gives the constant a value; the listener list owns the object.
const bool environmentKept = (::testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentKept), true);

class StateFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X in place, so this must be a writable array; afterwards it
        // holds the folder's real name.
        char pattern[] = "/tmp/brindale-state-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        path = stateFilePath(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Files left beside the state file: a failed save must leave none.
    int entries() const { return static_cast<int>(std::distance(fs::directory_iterator(dir), {})); }

    fs::path dir;
    std::string path;
};

// Puts the named variables back as they were, set or not, when it goes.
class SavedVariables {
public:
    explicit SavedVariables(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            // The text is copied because a later setenv may invalidate what getenv returned. A
            // null pointer becomes nullopt, which keeps an unset variable apart from one set to an
            // empty string.
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedVariables()
    {
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// TEMP and TMP are the user's choice; then a folder of the user's own that survives a reboot;
// the shared temporary directory only when there is no home to keep it in.
TEST(TempDirectory, TakesTheFirstPlaceThatIsSet)
{
    const SavedVariables saved{"TEMP", "TMP", "XDG_STATE_HOME", "HOME", "TMPDIR"};
    // nullptr leaves a variable unset and "" sets it to nothing; both make the choice move on, as
    // TEMP "" with TMP /t2 gives /t2. A relative XDG_STATE_HOME is passed over too.
    struct Case {
        const char *temp, *tmp, *xdgState, *home, *tmpdir;
        const char* directory;
        bool ownFolder;
    } cases[] = {
        {"/t1", "/t2", "/s", "/h", "/t3", "/t1", false},
        {nullptr, "/t2", "/s", "/h", "/t3", "/t2", false},
        {"", "/t2", nullptr, nullptr, nullptr, "/t2", false},
        {nullptr, nullptr, "/s", "/h", "/t3", "/s/brindale", true},
        {"", "", "", "/h", "/t3", "/h/.local/state/brindale", true},
        {nullptr, nullptr, "relative", "/h", nullptr, "/h/.local/state/brindale", true},
        {nullptr, nullptr, nullptr, nullptr, "/t3", "/t3", false},
        {nullptr, nullptr, nullptr, "", "", "/tmp", false},
        {nullptr, nullptr, nullptr, nullptr, nullptr, "/tmp", false},
        {"/scratch/", nullptr, nullptr, nullptr, nullptr, "/scratch/", false},
    };
    const char* names[] = {"TEMP", "TMP", "XDG_STATE_HOME", "HOME", "TMPDIR"};
    for (const auto& c : cases) {
        const char* values[] = {c.temp, c.tmp, c.xdgState, c.home, c.tmpdir};
        for (size_t i = 0; i < std::size(names); ++i)
            values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        const StateLocation location = stateLocation();
        EXPECT_EQ(location.directory, c.directory) << c.directory;
        EXPECT_EQ(location.ownFolder, c.ownFolder) << c.directory;
        if (c.ownFolder) {
            // With TMPDIR /t3 the former places are /t3/tempfeed.tmp and then /tmp/tempfeed.tmp;
            // with TMPDIR unset or empty only the second is left.
            std::vector<std::string> former;
            if (c.tmpdir && *c.tmpdir)
                former.push_back(std::string(c.tmpdir) + "/tempfeed.tmp");
            former.push_back("/tmp/tempfeed.tmp");
            EXPECT_EQ(location.formerFiles, former) << "an existing sheet is found where it was";
        }
    }
    EXPECT_EQ(stateFilePath("/scratch/"), "/scratch//tempfeed.tmp") << "nothing is normalised";
    const std::string longDir = "/" + std::string(300, 'd');
    ::setenv("TEMP", longDir.c_str(), 1);
    EXPECT_EQ(stateLocation().directory, longDir) << "a long value is used whole";
}

TEST_F(StateFile, WritesOwnerOnlyAndReadsBack)
{
    EXPECT_FALSE(readStateFile(path).has_value());
    writeStateFile(path, image("abc\r\n"));
    EXPECT_EQ(readStateFile(path).value(), "abc\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The second image is shorter than the first, so a write over the old bytes would leave a tail
    // behind.
    writeStateFile(path, image("xy"));
    EXPECT_EQ(slurp(path), "xy");
    EXPECT_EQ(entries(), 1);
}

TEST_F(StateFile, ADirectoryAtThePathIsNoFileAndCannotBeReplaced)
{
    fs::create_directory(path);
    EXPECT_FALSE(readStateFile(path).has_value());
    EXPECT_EQ(errorOf([&] { writeStateFile(path, image("x")); }), messages::cannotCreateFile(path));
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(StateFile, ALinkAtThePathIsNeitherReadNorWrittenThrough)
{
    const fs::path target = dir / "precious";
    put(target, "do not touch");
    // The save must replace the link itself by a regular file; writing through it would change
    // `precious`.
    fs::create_symlink(target, path);
    EXPECT_FALSE(readStateFile(path).has_value());
    writeStateFile(path, image("state"));
    EXPECT_EQ(slurp(target), "do not touch");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(slurp(path), "state");
}

TEST_F(StateFile, AFifoAtThePathIsNoFileAndDoesNotHang)
{
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
    // open would stall the whole test program.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(readStateFile(path).has_value());
}

TEST_F(StateFile, AFileOfAnotherUserIsNoFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file away";
    put(path, "planted");
    // The file lies at the user's own path and root can read it, so only its owner can be the
    // ground for refusing it.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(readStateFile(path).has_value());
}

TEST_F(StateFile, AFileLargerThanAStateFileCanBeIsAReadError)
{
    put(path, std::string(kMaxStateFileSize + 1, 'x'));
    EXPECT_EQ(errorOf([&] { (void)readStateFile(path); }), messages::kStreamReadError);
}

TEST_F(StateFile, AMissingDirectoryCannotTakeTheFile)
{
    // writeStateFile does not make folders; makeStateFolder has to be called before it for a place
    // that may not exist.
    const std::string missing = stateFilePath((dir / "gone").string());
    EXPECT_EQ(errorOf([&] { writeStateFile(missing, image("x")); }), messages::cannotCreateFile(missing));
}

// A disk that fills while the new image is written: the old file survives byte for byte and
// no half-written file is left behind.
TEST_F(StateFile, ADiskThatFillsLeavesTheOldFileAsItWas)
{
    const std::string old = std::string(100, 'o');
    put(path, old);
    // The size limit set below holds for a whole process, so it is set in a child and the parent's
    // later tests can still write.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Past the limit the kernel sends SIGXFSZ, which would kill the child; ignored, it lets write
    // fail with EFBIG instead. The child leaves through _exit, so it does not run TearDown on the
    // folder it shares with the parent.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit of 64 bytes lies below the 1000 to be written, so the failure comes while the
        // new image is being written, not before.
        const rlimit small{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            writeStateFile(path, image(std::string(1000, 'n')));
        } catch (const std::exception& e) {
            ::_exit(std::string(e.what()) == messages::kStreamWriteError ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write passed, 2: another error";
    EXPECT_EQ(slurp(path), old);
    EXPECT_EQ(entries(), 1);
}

TEST_F(StateFile, TheOwnFolderIsMadeOwnerOnly)
{
    const std::string folder = (dir / "state" / "brindale").string();
    makeStateFolder(folder);
    writeStateFile(stateFilePath(folder), image("x"));
    // Neither level existed before, and the parent made on the way must be as closed as the folder
    // itself.
    for (const fs::path& p : {dir / "state", fs::path(folder)}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
    }
}

// Moving the sheet into its own folder must not lose the one kept in the shared directory.
TEST_F(StateFile, AnEmptyNewPlaceLoadsTheSheetFromWhereItWasBefore)
{
    const fs::path old1 = dir / "old1", old2 = dir / "old2";
    fs::create_directories(old1);
    fs::create_directories(old2);
    // List order is preference: the second place is used while the first is empty, and gives way
    // once the first holds a file.
    const std::vector<std::string> former = {(old1 / "tempfeed.tmp").string(), (old2 / "tempfeed.tmp").string()};
    EXPECT_FALSE(readStateFile(path, former).has_value());

    put(former[1], "second");
    EXPECT_EQ(readStateFile(path, former).value(), "second");
    put(former[0], "first");
    EXPECT_EQ(readStateFile(path, former).value(), "first");

    writeStateFile(path, image("new"));
    EXPECT_EQ(readStateFile(path, former).value(), "new") << "once the new place has a file, only it counts";
    // Alone, readStateFile gives nothing for a missing file and for a directory alike. With former
    // places the two differ: only a missing path lets the search go on.
    fs::remove(path);
    fs::create_directory(path);
    EXPECT_FALSE(readStateFile(path, former).has_value()) << "something at the new place: no move";
    fs::remove(path);

    fs::remove(former[0]);
    fs::create_symlink(former[1], former[0]);
    EXPECT_EQ(readStateFile(path, former).value(), "second") << "a link is not followed";
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(former[1].c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(former[1].c_str(), 0600), 0);
        EXPECT_FALSE(readStateFile(path, former).has_value()) << "another user's sheet is not ours";
    }
}

// A former place is a courtesy: a file there that cannot be opened or read is no fault of the
// user's sheet, and is passed over for the next place as a link there is.
TEST_F(StateFile, AFormerFileThatCannotBeOpenedOrReadIsPassedOver)
{
    const fs::path large = dir / "large.tmp", closed = dir / "closed.tmp", last = dir / "last.tmp";
    put(large, std::string(kMaxStateFileSize + 1, 'x'));
    std::vector<std::string> former = {large.string()};
    if (::geteuid() != 0) { // root opens any file whatever its mode
        put(closed, "mode 000");
        ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
        former.push_back(closed.string());
    }
    former.push_back(last.string());
    // Read as the main path each of these raises an error, while as a former place it is skipped.
    // `last` does not exist yet, so it would raise none.
    for (const std::string& f : former) {
        if (f != last.string()) {
            EXPECT_NE(errorOf([&] { (void)readStateFile(f); }), "") << f << " is read as the user's sheet would be";
        }
    }

    // With no usable former file the result is empty and nothing is raised. Once `last` exists it
    // is found behind the bad ones.
    std::optional<std::string> found;
    EXPECT_EQ(errorOf([&] { found = readStateFile(path, former); }), "");
    EXPECT_FALSE(found.has_value());
    put(last, "sheet");
    EXPECT_EQ(readStateFile(path, former).value(), "sheet");
}

TEST_F(StateFile, AnUnreadableFileIsSetAsideByRenameReplacingAnEarlierOne)
{
    setAsideUnreadable(path); // nothing there: nothing to do
    EXPECT_EQ(entries(), 0);
    put(path, "first");
    setAsideUnreadable(path);
    put(path, "second");
    setAsideUnreadable(path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(slurp(path + ".bad"), "second");
    EXPECT_EQ(entries(), 1);

    put(path, "x");
    fs::remove(path + ".bad");
    // A file cannot be renamed over a directory, and the entry inside keeps the directory from
    // being removed as an empty one. The error names the state file, not the .bad path.
    fs::create_directory(path + ".bad");
    fs::create_directory(path + ".bad/keep");
    EXPECT_EQ(errorOf([&] { setAsideUnreadable(path); }), messages::cannotCreateFile(path));
    EXPECT_EQ(slurp(path), "x") << "a file that cannot be set aside stays where it is";
}

// A save killed between making its new file and renaming it leaves that file behind; the
// next save clears the user's own leftovers and nothing else.
TEST_F(StateFile, ASaveRemovesLeftoversOfEarlierSavesOnly)
{
    // Leftovers have the state file's name, a dot and exactly six letters or digits, the form
    // mkstemp gives.
    const std::vector<std::string> leftovers = {"tempfeed.tmp.a1B2c3", "tempfeed.tmp.ZZZZZZ"};
    // Each name misses that form by one thing: bad, lock and a1B2c are too short, a1B2c34 is one
    // too long, a1-2c3 has a dash, and the last two have another start or no dot.
    const std::vector<std::string> kept = {"tempfeed.tmp.bad", "tempfeed.tmp.lock", "tempfeed.tmp.a1B2c", "tempfeed.tmp.a1B2c34",
                                           "tempfeed.tmp.a1-2c3", "other.tmp.a1B2c3", "tempfeed.tmpXa1B2c3"};
    for (const auto& name : leftovers)
        put(dir / name, "half");
    for (const auto& name : kept)
        put(dir / name, "keep");
    // dir123, link12 and theirs have six fitting characters, so the name alone would condemn them;
    // they must survive by being a directory, a link and another user's file.
    fs::create_directory(dir / "tempfeed.tmp.dir123");
    fs::create_symlink(dir / "other.tmp.a1B2c3", dir / "tempfeed.tmp.link12");
    if (::geteuid() == 0) {
        put(dir / "tempfeed.tmp.theirs", "theirs");
        ASSERT_EQ(::chown((dir / "tempfeed.tmp.theirs").c_str(), 65534, 65534), 0);
    }

    writeStateFile(path, image("state"));
    for (const auto& name : leftovers)
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const auto& name : kept)
        EXPECT_EQ(slurp(dir / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(dir / "tempfeed.tmp.dir123"));
    EXPECT_TRUE(fs::is_symlink(dir / "tempfeed.tmp.link12"));
    if (::geteuid() == 0) {
        EXPECT_EQ(slurp(dir / "tempfeed.tmp.theirs"), "theirs");
    }
    EXPECT_EQ(slurp(path), "state");
}

} // namespace
} // namespace brindale

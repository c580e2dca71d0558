#include "state_file.h"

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

std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<uint8_t> image(const std::string& s) { return {s.begin(), s.end()}; }

// Tests that set variables must put them back: later tests, and the program they start, read them.
class EnvironmentKept : public ::testing::EmptyTestEventListener {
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
const bool environmentKept = (::testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentKept), true);

class StateFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/brindale-state-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        path = stateFilePath(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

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

TEST(TempDirectory, TakesTheFirstVariableThatIsSetAndNotEmpty)
{
    const SavedVariables saved{"TEMP", "TMP", "TMPDIR"};
    struct Case {
        const char* temp;
        const char* tmp;
        const char* tmpdir;
        const char* directory;
    } cases[] = {
        {"/t1", "/t2", "/t3", "/t1"}, {nullptr, "/t2", "/t3", "/t2"}, {"", "/t2", nullptr, "/t2"},
        {nullptr, nullptr, "/t3", "/t3"}, {"", "", "", "/tmp"},    {nullptr, nullptr, nullptr, "/tmp"},
        {"/scratch/", nullptr, nullptr, "/scratch/"},
    };
    for (const auto& c : cases) {
        const std::pair<const char*, const char*> vars[] = {{"TEMP", c.temp}, {"TMP", c.tmp}, {"TMPDIR", c.tmpdir}};
        for (auto [name, value] : vars)
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        EXPECT_EQ(tempDirectory(), c.directory);
    }
    EXPECT_EQ(stateFilePath("/scratch/"), "/scratch//tempfeed.tmp") << "nothing is normalised";
    const std::string longDir = "/" + std::string(300, 'd');
    ::setenv("TEMP", longDir.c_str(), 1);
    EXPECT_EQ(tempDirectory(), longDir) << "a long value is used whole";
}

TEST_F(StateFile, WritesOwnerOnlyAndReadsBack)
{
    EXPECT_FALSE(readStateFile(path).has_value());
    writeStateFile(path, image("abc\r\n"));
    EXPECT_EQ(readStateFile(path).value(), "abc\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    writeStateFile(path, image("xy"));
    EXPECT_EQ(slurp(path), "xy");
    EXPECT_EQ(entries(), 1);
}

TEST_F(StateFile, ADirectoryAtThePathIsNoFileAndCannotBeReplaced)
{
    fs::create_directory(path);
    EXPECT_FALSE(readStateFile(path).has_value());
    EXPECT_EQ(errorOf([&] { writeStateFile(path, image("x")); }), "Cannot create file " + path);
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(StateFile, ALinkAtThePathIsNeitherReadNorWrittenThrough)
{
    const fs::path target = dir / "precious";
    put(target, "do not touch");
    fs::create_symlink(target, path);
    EXPECT_FALSE(readStateFile(path).has_value());
    writeStateFile(path, image("state"));
    EXPECT_EQ(slurp(target), "do not touch");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(slurp(path), "state");
}

TEST_F(StateFile, AFifoAtThePathIsNoFileAndDoesNotHang)
{
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(readStateFile(path).has_value());
}

TEST_F(StateFile, AFileOfAnotherUserIsNoFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file away";
    put(path, "planted");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(readStateFile(path).has_value());
}

TEST_F(StateFile, AFileLargerThanAStateFileCanBeIsAReadError)
{
    put(path, std::string(kMaxStateFileSize + 1, 'x'));
    EXPECT_EQ(errorOf([&] { (void)readStateFile(path); }), "Stream read error");
}

TEST_F(StateFile, AMissingDirectoryCannotTakeTheFile)
{
    const std::string missing = stateFilePath((dir / "gone").string());
    EXPECT_EQ(errorOf([&] { writeStateFile(missing, image("x")); }), "Cannot create file " + missing);
}

// A disk that fills while the new image is written: the old file survives byte for byte and
// no half-written file is left behind.
TEST_F(StateFile, ADiskThatFillsLeavesTheOldFileAsItWas)
{
    const std::string old = std::string(100, 'o');
    put(path, old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            writeStateFile(path, image(std::string(1000, 'n')));
        } catch (const std::exception& e) {
            ::_exit(std::string(e.what()) == "Stream write error" ? 0 : 2);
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

} // namespace
} // namespace brindale

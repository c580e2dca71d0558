// close-brindale, which the installer and the uninstaller run before they touch the installed
// files, run under Wine against a stand-in that behaves as Brindale does when asked to close.
// Its windows need a display: the Windows tests run in an X server of their own.
#include <gtest/gtest.h>

#include <windows.h>

#include <cwctype>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lets the programs be found whatever the current directory is, as long as they sit in the folder
// of the test's own executable.
fs::path besideThisTest(const wchar_t* name)
{
    std::wstring self(MAX_PATH, L'\0');
    // The call returns the number of characters written, without the terminating NUL, so this
    // trims the MAX_PATH buffer to the path itself.
    self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return fs::path(self).parent_path() / name;
}

// Starts a program with the arguments, each quoted, and gives its process.
PROCESS_INFORMATION launch(const fs::path& program, const std::vector<std::wstring>& args)
{
    // CreateProcessW may write into the command line, so it is built in a string of its own.
    // Quotes keep an empty argument as "", but nothing inside is escaped: an argument must not
    // contain a quote or end in a backslash.
    std::wstring line = L"\"" + program.wstring() + L"\"";
    for (const std::wstring& arg : args)
        line += L" \"" + arg + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        ADD_FAILURE() << "cannot start " << program << " (error " << ::GetLastError() << ")";
    ::CloseHandle(process.hThread);
    // The caller owns hProcess and must close it; after a failed start it is null.
    return process;
}

// A wait of 0 asks for the state at this moment without blocking.
bool ended(const PROCESS_INFORMATION& process, DWORD waitMs)
{
    return ::WaitForSingleObject(process.hProcess, waitMs) == WAIT_OBJECT_0;
}

// The exit status of close-brindale run with the arguments.
DWORD closer(const std::vector<std::wstring>& args)
{
    const PROCESS_INFORMATION process = launch(besideThisTest(L"close-brindale.exe"), args);
    // No test expects 1000, so a failed launch cannot pass for a real status. After a timeout the
    // value read is STILL_ACTIVE (259), which none expects either.
    DWORD status = 1000;
    if (!ended(process, 60000))
        ADD_FAILURE() << "close-brindale did not return within a minute";
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    return status;
}

// A file that does not exist yet reads as empty, which start() relies on while it polls.
std::string slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CloseBrindale : public ::testing::Test {
protected:
    struct Copy {
        PROCESS_INFORMATION process;
        fs::path report;
    };

    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders; what an earlier process with the same id left is removed first.
        scratch = fs::temp_directory_path() / (L"brindale-close-" + std::to_wstring(::GetCurrentProcessId()));
        fs::remove_all(scratch);
        // Both folders get the same program under the same name, so the two copies differ in their
        // location alone.
        for (const fs::path& folder : {installed(), elsewhere()}) {
            fs::create_directories(folder);
            fs::copy_file(besideThisTest(L"stand_in_brindale.exe"), folder / L"brindale.exe");
        }
    }

    void TearDown() override
    {
        for (const Copy& copy : copies) {
            // Windows does not delete the file of a running program, so a copy still open is
            // ended, and its end waited for, before the folder is removed.
            if (!ended(copy.process, 0)) {
                ::TerminateProcess(copy.process.hProcess, 9);
                ended(copy.process, 10000);
            }
            ::CloseHandle(copy.process.hProcess);
        }
        fs::remove_all(scratch);
    }

    fs::path installed() const { return scratch / L"Programs" / L"Brindale"; }
    fs::path elsewhere() const { return scratch / L"Elsewhere"; }

    // The stand-in started from a folder, once its windows are up.
    const Copy& start(const fs::path& folder, bool refuse = false)
    {
        // Numbered before the copy is added: the first writes report0, the second report1.
        const fs::path report = scratch / (L"report" + std::to_wstring(copies.size()));
        std::vector<std::wstring> args = {report.wstring()};
        if (refuse)
            args.push_back(L"--refuse");
        copies.push_back({launch(folder / L"brindale.exe", args), report});
        for (int i = 0; i < 300 && slurp(report).empty(); ++i)
            ::Sleep(50);
        EXPECT_EQ(slurp(report), "shown ") << "the stand-in's windows did not come up";
        return copies.back();
    }

    fs::path scratch;
    std::deque<Copy> copies; // each stays where it is while more are started
};

TEST_F(CloseBrindale, ACopyRunningFromTheFolderIsAskedToCloseAndEndsItsOwnWay)
{
    const Copy& copy = start(installed());
    EXPECT_EQ(closer({L"--check", installed().wstring()}), 1u) << "one runs";
    EXPECT_FALSE(ended(copy.process, 0)) << "--check asks nothing";

    // However the folder is spelled, the program in it is the same file.
    std::wstring shouted = installed().wstring();
    // Upper case changes the text of the path but not the file it names, so comparing paths letter
    // by letter would miss the copy.
    for (wchar_t& c : shouted)
        c = static_cast<wchar_t>(std::towupper(c));
    EXPECT_EQ(closer({shouted}), 0u);
    EXPECT_TRUE(ended(copy.process, 0)) << "it had ended when close-brindale returned";
    EXPECT_EQ(slurp(copy.report), "shown asked saved ") << "its own window was asked, once, and not its dialog";
    EXPECT_EQ(closer({L"--check", installed().wstring()}), 0u);
}

TEST_F(CloseBrindale, ACopyThatStaysOpenIsReportedAfterTheWait)
{
    const Copy& copy = start(installed(), true);
    const ULONGLONG started = ::GetTickCount64();
    EXPECT_EQ(closer({L"--wait=1", installed().wstring()}), 1u);
    // The refusing copy never ends, so the full second given by --wait=1 must pass first.
    EXPECT_GE(::GetTickCount64() - started, 1000u);
    EXPECT_FALSE(ended(copy.process, 0));
    EXPECT_EQ(slurp(copy.report), "shown asked ") << "asked once, not again and again while it asks its user";
}

TEST_F(CloseBrindale, ACopyRunningFromAnotherFolderIsLeftAlone)
{
    const Copy& copy = start(elsewhere());
    EXPECT_EQ(closer({L"--check", installed().wstring()}), 0u);
    EXPECT_EQ(closer({installed().wstring(), L""}), 0u) << "an empty folder (no earlier version) holds nothing";
    // Half a second gives a wrongly sent close request time to take effect.
    EXPECT_FALSE(ended(copy.process, 500));
    EXPECT_EQ(slurp(copy.report), "shown ");
}

TEST_F(CloseBrindale, ACommandLineItDoesNotUnderstandChangesNothing)
{
    const Copy& copy = start(installed());
    const std::wstring folder = installed().wstring();
    // In turn: no arguments, no folder, an unknown option, a wait without a number, one with a
    // trailing letter, and one of 601.
    const std::vector<std::vector<std::wstring>> wrong = {
        {}, {L"--check"}, {L"--force", folder}, {L"--wait=", folder}, {L"--wait=1s", folder}, {L"--wait=601", folder},
    };
    for (size_t i = 0; i < wrong.size(); ++i)
        EXPECT_EQ(closer(wrong[i]), 2u) << "command line " << i;
    // The copy runs from the very folder named, so a command line acted on in spite of its error
    // would show here or in the report.
    EXPECT_FALSE(ended(copy.process, 0));
    EXPECT_EQ(slurp(copy.report), "shown ");
}

} // namespace

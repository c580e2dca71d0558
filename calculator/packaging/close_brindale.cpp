// Closes the copies of Brindale that run from a folder, as the desktop closes a window, so that
// each saves its sheet on the way out. The installer and the uninstaller run it before they
// replace or remove a file of that folder; on its own it changes nothing.
//
//   close-brindale [--check] [--wait=SECONDS] FOLDER...
//
// A copy of Brindale is a process whose program is the very file FOLDER\brindale.exe, however
// its path is spelled. Each of its windows that stands on its own (shown, and not a dialog of
// another window) gets the close request that its title bar's close button makes; a window
// that is waiting on a dialog of its own, or a copy whose save fails and that asks the user
// what to do, stays open, which is the user's to settle. Only the windows of this desktop are
// reached, so another user's copy, which this user cannot see, is never asked.
//
// Exit status: 0 when no copy runs (any that ran has ended); 1 when one still runs after the
// wait (default 15 s), or with --check when one runs (nothing is asked then); 2 for a command
// line it does not understand. It is a window program that shows nothing, so that no console
// flashes up when the installer runs it.
#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kStillRunning = 1;
constexpr int kUsage = 2;
constexpr DWORD kDefaultWaitSeconds = 15;
constexpr DWORD kMostWaitSeconds = 600;

// A file as the file system knows it: the same whatever name, case or short form reaches it.
struct FileIdentity {
    DWORD volume = 0;
    DWORD high = 0;
    DWORD low = 0;
    bool operator==(const FileIdentity&) const = default;
};

bool identify(const std::wstring& path, FileIdentity& identity)
{
    const HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return known;
}

bool isOneOf(const FileIdentity& identity, const std::vector<FileIdentity>& programs)
{
    for (const FileIdentity& p : programs)
        if (p == identity)
            return true;
    return false;
}

// The processes that run one of the programs. A process this user may not look into (another
// user's) is none of them.
std::set<DWORD> runningCopies(const std::vector<FileIdentity>& programs)
{
    std::set<DWORD> copies;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return copies;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        if (::CompareStringOrdinal(entry.szExeFile, -1, L"brindale.exe", -1, TRUE) != CSTR_EQUAL)
            continue;
        const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process)
            continue;
        std::wstring image(32768, L'\0');
        DWORD size = static_cast<DWORD>(image.size());
        FileIdentity identity;
        if (::QueryFullProcessImageNameW(process, 0, image.data(), &size)) {
            image.resize(size);
            if (identify(image, identity) && isOneOf(identity, programs))
                copies.insert(entry.th32ProcessID);
        }
        ::CloseHandle(process);
    }
    ::CloseHandle(snapshot);
    return copies;
}

struct Asking {
    const std::set<DWORD>& copies;
    std::set<HWND>& asked;
};

// Each window once: a copy that answers by asking its user something is not asked again.
BOOL CALLBACK askToClose(HWND window, LPARAM data)
{
    Asking& asking = *reinterpret_cast<Asking*>(data);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (!asking.copies.count(process) || !::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER) ||
        asking.asked.count(window))
        return TRUE;
    asking.asked.insert(window);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
}

bool startsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv)
        return kUsage;
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    ::LocalFree(argv);

    bool check = false;
    DWORD waitSeconds = kDefaultWaitSeconds;
    std::vector<std::wstring> folders;
    for (const std::wstring& arg : args) {
        if (arg == L"--check") {
            check = true;
        } else if (startsWith(arg, L"--wait=")) {
            wchar_t* end = nullptr;
            const unsigned long seconds = std::wcstoul(arg.c_str() + 7, &end, 10);
            if (arg.size() == 7 || *end || seconds > kMostWaitSeconds)
                return kUsage;
            waitSeconds = static_cast<DWORD>(seconds);
        } else if (startsWith(arg, L"--")) {
            return kUsage;
        } else {
            folders.push_back(arg);
        }
    }
    if (folders.empty())
        return kUsage;

    // A folder that holds no program (nothing installed there yet) has no copy to close.
    std::vector<FileIdentity> programs;
    for (const std::wstring& folder : folders) {
        FileIdentity identity;
        if (!folder.empty() && identify(folder + L"\\brindale.exe", identity))
            programs.push_back(identity);
    }
    if (programs.empty())
        return 0;

    const ULONGLONG deadline = ::GetTickCount64() + ULONGLONG{waitSeconds} * 1000;
    std::set<HWND> asked;
    for (;;) {
        const std::set<DWORD> copies = runningCopies(programs);
        if (copies.empty())
            return 0;
        if (check)
            return kStillRunning;
        // A copy that is still starting shows its window later: it is asked once it has one.
        Asking asking{copies, asked};
        ::EnumWindows(askToClose, reinterpret_cast<LPARAM>(&asking));
        if (::GetTickCount64() >= deadline)
            return kStillRunning;
        ::Sleep(100);
    }
}

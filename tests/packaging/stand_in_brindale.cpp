// Stands in for Brindale in the test of close-brindale: a program with one window of its own,
// titled "Brindale", and a dialog it owns. Asked to close, it writes "asked" into the file
// named on its command line; then, as Brindale saves its sheet and ends, it adds "saved" and
// ends, or with --refuse stays open, as Brindale does while it asks its user something.
//   stand_in_brindale.exe REPORT [--refuse]
#include <windows.h>

#include <string>

namespace {

std::wstring report;
bool refuse = false;

void note(const char* what)
{
    const HANDLE file = ::CreateFileW(report.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, what, static_cast<DWORD>(std::char_traits<char>::length(what)), &written, nullptr);
    ::CloseHandle(file);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_CLOSE:
        note("asked ");
        if (refuse)
            return 0;
        note("saved ");
        ::DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, w, l);
    }
}

// A dialog the window owns is the window's to close, not the closer's: it must not be asked.
LRESULT CALLBACK ownedProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_CLOSE) {
        note("dialog-asked ");
        return 0;
    }
    return ::DefWindowProcW(window, message, w, l);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 2)
        return 2;
    report = argv[1];
    refuse = argc > 2 && std::wstring(argv[2]) == L"--refuse";
    ::LocalFree(argv);

    WNDCLASSW main{};
    main.lpfnWndProc = windowProcedure;
    main.hInstance = instance;
    main.lpszClassName = L"StandInBrindale";
    WNDCLASSW owned = main;
    owned.lpfnWndProc = ownedProcedure;
    owned.lpszClassName = L"StandInDialog";
    if (!::RegisterClassW(&main) || !::RegisterClassW(&owned))
        return 3;
    const HWND window = ::CreateWindowW(main.lpszClassName, L"Brindale", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                                        nullptr, nullptr, instance, nullptr);
    const HWND dialog = ::CreateWindowW(owned.lpszClassName, L"Brindale", WS_OVERLAPPED | WS_CAPTION, 40, 40, 100,
                                        60, window, nullptr, instance, nullptr);
    if (!window || !dialog)
        return 4;
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::ShowWindow(dialog, SW_SHOWNORMAL);
    note("shown ");

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}

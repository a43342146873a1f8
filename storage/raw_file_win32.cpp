// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls behind raw_file.h on Windows. Names come in as UTF-8 and are turned into the
// system's UTF-16 once, before any call; errors carry Windows' own numbers (GetLastError) and
// messages, which InOutCode maps to the run-time codes.
#include "storage/raw_file.h"

#include "storage/raw_file_win32.h"
#include "storage/renames_win32.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

namespace aquastrel::raw {

namespace windows {

namespace {

// A quota of the disk used up: ERROR_DISK_QUOTA_EXCEEDED, which mingw-w64 does not declare.
constexpr int DiskQuotaExceeded = 1295;

// Windows' error numbers, with the system's own texts.
class Win32Category : public SystemCategory {
public:
    const char* name() const noexcept override { return "win32"; }

    std::string message(int code) const override {
        wchar_t* text = nullptr;
        const DWORD length = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::wstring wide = length > 0 ? std::wstring(text, length) : std::wstring();
        if (text != nullptr)
            ::LocalFree(text);
        // The system's texts end with a line break.
        while (!wide.empty() &&
               (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
            wide.pop_back();
        if (wide.empty())
            return "Windows error " + std::to_string(code);
        return Utf8(wide);
    }

    // The errno conditions the portable code compares with.
    std::error_condition default_error_condition(int code) const noexcept override {
        switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_NOT_READY:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return std::errc::no_such_file_or_directory;
        case ERROR_DIRECTORY:
            return std::errc::not_a_directory;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return std::errc::permission_denied;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::errc::file_exists;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case DiskQuotaExceeded:
        case ERROR_NOT_ENOUGH_QUOTA:
            return std::errc::no_space_on_device;
        case ERROR_TOO_MANY_OPEN_FILES:
            return std::errc::too_many_files_open;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return std::errc::invalid_argument;
        case ERROR_FILENAME_EXCED_RANGE:
            return std::errc::filename_too_long;
        case ERROR_WRITE_PROTECT:
            return std::errc::read_only_file_system;
        default:
            return {code, *this};
        }
    }

    // 2 to 5 are the run time's own numbers; a full disk or quota is 101; a file another program
    // holds is as good as one that may not be opened; a drive, share or folder that is not
    // there, or not a folder, is a path that leads nowhere, as on other systems.
    int InOutCode(int code) const override {
        switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_TOO_MANY_OPEN_FILES:
        case ERROR_ACCESS_DENIED:
            return code;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_NO_UNICODE_TRANSLATION:
        case ERROR_INVALID_DRIVE:
        case ERROR_NOT_READY:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_DIRECTORY:
            return 3;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
            return 5;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case DiskQuotaExceeded:
        case ERROR_NOT_ENOUGH_QUOTA:
            return 101;
        default:
            return 0;
        }
    }
};

const Win32Category category;

} // namespace

const SystemCategory& win32 = category;

std::string Utf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                          nullptr, nullptr);
    return text;
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty())
        Fail(ERROR_PATH_NOT_FOUND);
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        Fail(ERROR_FILENAME_EXCED_RANGE);
    const int n = static_cast<int>(utf8.size());
    const int size =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, nullptr, 0);
    if (size <= 0)
        Fail(ERROR_NO_UNICODE_TRANSLATION);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, wide.data(), size);
    if (wide.find(L'\0') != std::wstring::npos)
        Fail(ERROR_INVALID_NAME);
    return wide;
}

namespace {

// The full path of a name, as the system resolves it against the working folder. A device name
// (CON, NUL, COM1 and the like, in any folder and with any extension where the system treats it
// so) and anything in the device namespace ("\\.\") come back as "\\.\<device>".
std::wstring FullPath(const std::wstring& name) {
    DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; attempt < 3 && size > 0; ++attempt) {
        std::wstring full(size, L'\0');
        const DWORD got = ::GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
        if (got == 0)
            break;
        if (got < size) {
            full.resize(got);
            return full;
        }
        size = got; // the working folder changed meanwhile
    }
    FailWithLastError();
}

bool IsDevicePath(const std::wstring& full) {
    return full.size() >= 4 && full.compare(0, 4, L"\\\\.\\") == 0;
}

// A full path near or past MAX_PATH in the form that lifts that limit ("\\?\"), which the
// system takes as it stands: it is already full and normal.
std::wstring LongPathForm(std::wstring full) {
    constexpr std::size_t Near = MAX_PATH - 20; // room for a temporary's name beside it
    if (full.size() < Near || full.compare(0, 4, L"\\\\?\\") == 0)
        return full;
    if (full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\')
        return L"\\\\?\\" + full;
    return full;
}

// True while another program holds the file and shares nothing with anybody, not even reading.
bool HeldSharingNothing(const std::wstring& full) {
    const HANDLE probe = ::CreateFileW(full.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        return false;
    }
    return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

std::wstring FilePath(const std::string& name) {
    std::wstring full = FullPath(Wide(name));
    if (IsDevicePath(full))
        Fail(NotRegularFile());
    full = LongPathForm(std::move(full));
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            Fail(ERROR_ACCESS_DENIED);
        if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0)
            Fail(NotRegularFile());
    }
    return full;
}

WindowsRenames& Renames() {
    static WindowsRenames native;
    return seams.renames ? *seams.renames : native;
}

bool BusyWait::Again() {
    if (++attempts_ >= BusyAttempts || ::GetTickCount64() >= until_)
        return false;
    Renames().Pause();
    return true;
}

File OpenRegular(const std::wstring& full, DWORD access, bool forSave) {
    HANDLE native = INVALID_HANDLE_VALUE;
    for (BusyWait wait;;) {
        native = ::CreateFileW(full.c_str(), access, ShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (native != INVALID_HANDLE_VALUE)
            break;
        const DWORD err = ::GetLastError();
        if (err != ERROR_SHARING_VIOLATION && err != ERROR_LOCK_VIOLATION)
            Fail(err);
        if ((forSave && err == ERROR_SHARING_VIOLATION && HeldSharingNothing(full)) ||
            !wait.Again())
            Fail(err);
    }
    File file(HandleOf(native));
    if (::GetFileType(native) != FILE_TYPE_DISK)
        Fail(NotRegularFile());
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(native, &info))
        FailWithLastError();
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        Fail(ERROR_ACCESS_DENIED);
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
        Fail(NotRegularFile());
    // Windows refuses a read-only file to a writer itself; Wine run as root does not.
    if ((access & GENERIC_WRITE) != 0 && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        Fail(ERROR_ACCESS_DENIED);
    return file;
}

} // namespace windows

using namespace windows;

// The system's own full path, which keeps a share's leading separators and a "\\?\" path as it
// stands (the C++ library's would turn them into paths on the working drive).
std::string FullPathOf(const std::string& name) {
    try {
        return Utf8(FullPath(Wide(name)));
    } catch (const std::system_error&) {
        return name;
    }
}

bool IsFile(const std::string& name) {
    const std::wstring full = LongPathForm(FullPath(Wide(name)));
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    // Only the system's own "no such file" means that nothing has the name; a look that fails
    // otherwise (access denied, a file another program holds, a device not ready) tells nothing.
    const DWORD err = ::GetLastError();
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND)
        return false;
    Fail(err);
}

// A file with the read-only attribute refuses the open for writing, to every user.
File File::OpenReadWrite(const std::string& name) {
    return OpenRegular(FilePath(name), GENERIC_READ | GENERIC_WRITE);
}

File File::OpenRead(const std::string& name) {
    return OpenRegular(FilePath(name), GENERIC_READ);
}

void File::Release(Handle handle) noexcept {
    ::CloseHandle(NativeOf(handle));
}

std::size_t File::ReadSome(void* buffer, std::size_t n) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(NativeOf(*this), buffer, want, &got, nullptr)) {
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        FailWithLastError();
    }
    return got;
}

std::size_t File::WriteSome(const void* buffer, std::size_t n) {
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
    DWORD put = 0;
    if (!::WriteFile(NativeOf(*this), buffer, want, &put, nullptr))
        FailWithLastError();
    return put;
}

std::uint64_t File::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(NativeOf(*this), &size))
        FailWithLastError();
    return static_cast<std::uint64_t>(size.QuadPart);
}

void File::Sync() {
    if (!::FlushFileBuffers(NativeOf(*this)))
        FailWithLastError();
}

void File::Close() {
    const HANDLE native = NativeOf(std::exchange(handle_, NoHandle));
    if (!::CloseHandle(native))
        FailWithLastError();
}

} // namespace aquastrel::raw

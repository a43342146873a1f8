// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls behind raw_file.h on Windows. Names come in as UTF-8 and are turned into the
// system's UTF-16 once, before any call; errors carry Windows' own numbers (GetLastError) and
// messages, which InOutCode maps to the run-time codes.
#include "storage/raw_file.h"

#include "storage/renames_win32.h"
#include "storage/save_system.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <aclapi.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace aquastrel::raw {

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

    static std::string Utf8(const std::wstring& wide) {
        if (wide.empty())
            return {};
        const int size = ::WideCharToMultiByte(
            CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                              size, nullptr, nullptr);
        return text;
    }
};

const Win32Category win32;

[[noreturn]] void Fail(DWORD code) {
    throw std::system_error(static_cast<int>(code), win32);
}
[[noreturn]] void Fail(std::error_code error) {
    throw std::system_error(error);
}
[[noreturn]] void FailWithLastError() {
    Fail(::GetLastError());
}

// The UTF-16 form of a UTF-8 name; a name that is not UTF-8 is refused.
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

// The full path of a name that may be a plain file: devices are refused before anything opens
// them, and so is a folder (with access denied, as the system refuses opening one).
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

HANDLE NativeOf(File::Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}
HANDLE NativeOf(const File& file) {
    return NativeOf(file.Native());
}
File::Handle HandleOf(HANDLE native) {
    return reinterpret_cast<File::Handle>(native);
}

// Others may read, write, and rename or delete the file while it is open here, so that a save
// from another copy of the game can replace it.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The errors another copy of the game causes while it holds the file for a moment.
bool Busy(DWORD err) {
    return err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION ||
           err == ERROR_LOCK_VIOLATION;
}

WindowsRenames& Renames() {
    static WindowsRenames native;
    return seams.renames ? *seams.renames : native;
}

// How long a step that another program stops (while it has the file open) is tried again: at
// most 1,000 attempts a millisecond apart, and never past a second by the system's clock (where
// the system's timer sleeps longer than asked, 16 ms on Windows by default, the clock ends it).
// Measured under Wine with two copies saving and a third reading all the time, half the saves
// needed 5 attempts or fewer and the slowest 90.
constexpr int BusyAttempts = 1000;
constexpr DWORD BusyPauseMs = 1;
constexpr ULONGLONG BusyWaitMs = 1000;

class BusyWait {
public:
    BusyWait()
        : until_(::GetTickCount64() + BusyWaitMs) {}
    // Pauses before another attempt; false when the wait is over.
    bool Again() {
        if (++attempts_ >= BusyAttempts || ::GetTickCount64() >= until_)
            return false;
        Renames().Pause();
        return true;
    }

private:
    ULONGLONG until_;
    int attempts_ = 0;
};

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

// Opens an existing file and keeps it only when it is a plain file on a disk: not a console, a
// pipe, a device or a folder, whatever name led there.
// A program that holds the file without sharing it (another program reading it, a scanner) is
// waited for, as long as a rename is; a save gives up at once where it shares nothing at all,
// as waiting for such a holder only holds the window still before the same box.
File OpenRegular(const std::wstring& full, DWORD access, bool forSave = false) {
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

// The path of the file an open handle reaches (links followed), or an empty one.
std::wstring FinalPath(HANDLE native) {
    DWORD size = ::GetFinalPathNameByHandleW(native, nullptr, 0, FILE_NAME_NORMALIZED);
    if (size == 0)
        return {};
    std::wstring path(size, L'\0');
    const DWORD got = ::GetFinalPathNameByHandleW(native, path.data(), size, FILE_NAME_NORMALIZED);
    if (got == 0 || got >= size)
        return {};
    path.resize(got);
    return path;
}

// The folder part of a full path, with its last separator, and the name after it.
std::pair<std::wstring, std::wstring> Split(const std::wstring& full) {
    const std::size_t slash = full.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {L"", full};
    return {full.substr(0, slash + 1), full.substr(slash + 1)};
}

} // namespace

// The system's own full path, which keeps a share's leading separators and a "\\?\" path as it
// stands (the C++ library's would turn them into paths on the working drive).
std::string FullPathOf(const std::string& name) {
    try {
        return Win32Category::Utf8(FullPath(Wide(name)));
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

namespace {

// Tries the move until another program lets it through; the last error, or 0.
DWORD MoveOver(const std::wstring& from, const std::wstring& to) {
    for (BusyWait wait;;) {
        const DWORD err = Renames().Move(from, to);
        if (err == 0 || !Busy(err) || !wait.Again())
            return err;
    }
}

class WindowsSaveSystem final : public SaveSystem {
public:
    // Opened for writing (and reading its permissions), never for deleting: while a handle with
    // the right to delete is open, every program that opens the file without sharing deletion,
    // as most do, is refused. A program that holds the file so stops the rename instead.
    Target Open(const std::string& name) override {
        std::wstring full = FilePath(name);
        Target at;
        auto openOld = [&](DWORD access) {
            try {
                at.old = OpenRegular(full, access, true);
            } catch (const std::system_error& e) {
                if (e.code() == std::error_code(ERROR_FILE_NOT_FOUND, win32))
                    return true;
                if (e.code() == std::error_code(ERROR_ACCESS_DENIED, win32))
                    return false;
                throw;
            }
            return true;
        };
        if (!openOld(GENERIC_WRITE | READ_CONTROL) && !openOld(GENERIC_WRITE))
            Fail(ERROR_ACCESS_DENIED);
        if (at.old.IsOpen()) {
            // The file a link leads to.
            if (std::wstring final = FinalPath(NativeOf(at.old)); !final.empty())
                full = std::move(final);
        }
        const auto [folder, leaf] = Split(full);
        at.prefix = Win32Category::Utf8(folder);
        at.leaf = Win32Category::Utf8(leaf);
        return at;
    }

    OldStatus ReadStatus(const File& old) override {
        OldStatus status;
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(NativeOf(old), &info))
            FailWithLastError();
        status.flags = info.dwFileAttributes;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (::GetSecurityInfo(NativeOf(old), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor) == ERROR_SUCCESS) {
            const DWORD length = ::GetSecurityDescriptorLength(descriptor);
            status.access.assign(static_cast<const char*>(descriptor), length);
            ::LocalFree(descriptor);
        }
        return status;
    }

    // CREATE_NEW refuses every name that exists; a folder of that name refuses with access
    // denied, and counts as taken too.
    File MakeTemporary(const Target& at, const std::string& name) override {
        if (name.empty())
            Fail(ERROR_NOT_SUPPORTED);
        const std::wstring path = Wide(at.prefix + name);
        const HANDLE native =
            ::CreateFileW(path.c_str(), GENERIC_WRITE | WRITE_DAC | DELETE, ShareAll, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (native == INVALID_HANDLE_VALUE) {
            const DWORD err = ::GetLastError();
            if (err == ERROR_ACCESS_DENIED &&
                ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
                Fail(ERROR_FILE_EXISTS);
            Fail(err);
        }
        return File(HandleOf(native));
    }

    // The old file's access list (and whether it inherits from the folder) and attributes, best
    // effort: otherwise the new file would have the folder's. The archive attribute is set: the
    // content is new, and backups are to take it.
    void ApplyStatus(const OldStatus& status, File& file) override {
        auto* descriptor =
            reinterpret_cast<PSECURITY_DESCRIPTOR>(const_cast<char*>(status.access.data()));
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL dacl = nullptr;
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        if (!status.access.empty() &&
            ::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) && present &&
            dacl != nullptr && ::GetSecurityDescriptorControl(descriptor, &control, &revision)) {
            const SECURITY_INFORMATION which =
                DACL_SECURITY_INFORMATION |
                ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                    : UNPROTECTED_DACL_SECURITY_INFORMATION);
            (void)::SetSecurityInfo(NativeOf(file), SE_FILE_OBJECT, which, nullptr, nullptr, dacl,
                                    nullptr);
        }
        constexpr DWORD Kept =
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        FILE_BASIC_INFO basic{}; // times of 0 stay as they are
        basic.FileAttributes = (status.flags & Kept) | FILE_ATTRIBUTE_ARCHIVE;
        (void)::SetFileInformationByHandle(NativeOf(file), FileBasicInfo, &basic, sizeof basic);
    }

    // The file keeps its size, so that a write that fails still leaves the old bytes alone.
    void Reserve(File& file, std::uint64_t n) override {
        FILE_ALLOCATION_INFO allocation{};
        allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(n);
        if (file.Size() >= n || ::SetFileInformationByHandle(NativeOf(file), FileAllocationInfo,
                                                             &allocation, sizeof allocation))
            return;
        // Where the file system cannot reserve (Wine cannot), the write goes ahead unreserved.
        const DWORD err = ::GetLastError();
        if (err != ERROR_CALL_NOT_IMPLEMENTED && err != ERROR_NOT_SUPPORTED &&
            err != ERROR_INVALID_PARAMETER)
            Fail(err);
    }

    void Cut(File& file, std::uint64_t n) override {
        Seek(file, n);
        if (!::SetEndOfFile(NativeOf(file)))
            FailWithLastError();
    }

    void Link(File&, const Target&, const std::string&) override { Fail(ERROR_NOT_SUPPORTED); }

    // One rename, so that a reader finds the old file or the new one, never none: by handle
    // where the system can, which replaces a file that is open too; else a move, tried again
    // while another copy holds the file for a moment; last, where a holder lets the file be
    // deleted but not replaced, ReplaceFileW. Where that leaves the file gone and the temporary
    // under its own name, the temporary is moved into place; failing that it stays.
    void Publish(const Target& at, const std::string& temporary) override {
        const std::wstring from = Wide(at.prefix + temporary);
        const std::wstring to = Wide(at.prefix + at.leaf);
        if (Renames().ByHandle(from, to) == 0)
            return;
        DWORD err = MoveOver(from, to);
        if (err == 0)
            return;
        if (!Busy(err) || ::GetFileAttributesW(to.c_str()) == INVALID_FILE_ATTRIBUTES)
            Fail(err);
        // Only where the holder lets the file be deleted: elsewhere ReplaceFileW fails too, and
        // may leave a file of its own behind (Wine's rf*.tmp).
        const HANDLE probe = ::CreateFileW(to.c_str(), DELETE, ShareAll, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE)
            FailWithLastError();
        ::CloseHandle(probe);
        err = Renames().Replace(to, from);
        if (err == ERROR_UNABLE_TO_MOVE_REPLACEMENT || err == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            err = MoveOver(from, to);
        if (err != 0)
            Fail(err);
    }

    // Closed files only: Windows deletes no open file.
    void Remove(const Target& at, const std::string& name) noexcept override {
        try {
            (void)::DeleteFileW(Wide(at.prefix + name).c_str());
        } catch (const std::system_error&) {
        }
    }

    bool Present(const Target& at) noexcept override {
        try {
            return ::GetFileAttributesW(Wide(at.prefix + at.leaf).c_str()) !=
                   INVALID_FILE_ATTRIBUTES;
        } catch (const std::system_error&) {
            return true;
        }
    }

    // A move with MOVEFILE_WRITE_THROUGH is on the disk when it returns.
    void SyncFolder(const Target&) noexcept override {}

    unsigned long Process() override { return ::GetCurrentProcessId(); }

private:
    static void Seek(File& file, std::uint64_t offset) {
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!::SetFilePointerEx(NativeOf(file), to, nullptr, FILE_BEGIN))
            FailWithLastError();
    }
};

} // namespace

// Renames the file over the target in one step, also where the target is open (shared for
// deleting), through a handle of its own. Refused on older systems, other file systems and Wine,
// for the other ways to try.
unsigned long WindowsRenames::ByHandle(const std::wstring& from, const std::wstring& to) {
    const HANDLE native = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, ShareAll, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (native == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    const File file(HandleOf(native));
    // FileRenameInfoEx and its flags, which mingw-w64 declares only for newer targets.
    constexpr auto RenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    constexpr DWORD ReplaceIfExists = 0x1;
    constexpr DWORD PosixSemantics = 0x2;
    const std::size_t nameBytes = to.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes +
                                      sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // The flags take the place of the older ReplaceIfExists (its union in newer headers).
    const DWORD flags = ReplaceIfExists | PosixSemantics;
    std::memcpy(buffer.data(), &flags, sizeof flags);
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, to.data(), nameBytes);
    if (!::SetFileInformationByHandle(native, RenameInfoEx, info,
                                      static_cast<DWORD>(buffer.size())))
        return ::GetLastError();
    return 0;
}

unsigned long WindowsRenames::Move(const std::wstring& from, const std::wstring& to) {
    if (!::MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ::GetLastError();
    return 0;
}

unsigned long WindowsRenames::Replace(const std::wstring& replaced,
                                      const std::wstring& replacement) {
    if (!::ReplaceFileW(replaced.c_str(), replacement.c_str(), nullptr,
                        REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                        nullptr))
        return ::GetLastError();
    return 0;
}

void WindowsRenames::Pause() {
    ::Sleep(BusyPauseMs);
}

SaveSystem& NativeSaveSystem() {
    static WindowsSaveSystem system;
    return system;
}

} // namespace aquastrel::raw

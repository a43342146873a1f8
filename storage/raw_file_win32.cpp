// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls behind raw_file.h on Windows. Names come in as UTF-8 and are turned into the
// system's UTF-16 once, before any call; errors carry Windows' own numbers (GetLastError) and
// messages, which InOutCode maps to the run-time codes.
#include "storage/raw_file.h"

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
            return std::errc::no_such_file_or_directory;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return std::errc::permission_denied;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return std::errc::file_exists;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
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

    // 2 to 5 are the run time's own numbers; a full disk is 101; a file another program holds
    // is as good as one that may not be opened.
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

// Opens an existing file and keeps it only when it is a plain file on a disk: not a console, a
// pipe, a device or a folder, whatever name led there.
File OpenRegular(const std::wstring& full, DWORD access) {
    const HANDLE native = ::CreateFileW(full.c_str(), access, ShareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (native == INVALID_HANDLE_VALUE)
        FailWithLastError();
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

// The count that makes each temporary name of this process new.
unsigned temporaryCount = 0;

} // namespace

bool IsFile(const std::string& name) {
    try {
        const std::wstring full = LongPathForm(FullPath(Wide(name)));
        const DWORD attributes = ::GetFileAttributesW(full.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    } catch (const std::system_error&) {
        return false;
    }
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

struct Replacement::State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // A temporary the save made goes with it, closed first: Windows deletes no open file.
    ~State() {
        file = File();
        if (!temporary.empty())
            (void)::DeleteFileW(temporary.c_str());
    }

    // A new file under a name nothing else has: 0, or the error of the failure. CREATE_NEW
    // refuses every name that exists.
    DWORD MakeTemporary() {
        const auto [folder, leaf] = Split(target);
        const std::string shortLeaf = Win32Category::Utf8(leaf);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::wstring name =
                folder + Wide(TemporaryName(shortLeaf, ::GetCurrentProcessId(), temporaryCount++));
            const HANDLE native = ::CreateFileW(name.c_str(), GENERIC_WRITE | WRITE_DAC | DELETE,
                                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (native != INVALID_HANDLE_VALUE) {
                file = File(HandleOf(native));
                temporary = name;
                return 0;
            }
            const DWORD err = ::GetLastError();
            // A folder of that name refuses with access denied: another name then.
            const bool taken = err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS ||
                               (err == ERROR_ACCESS_DENIED &&
                                ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES);
            if (!taken)
                return err;
        }
        return ERROR_FILE_EXISTS;
    }

    // The old file's permissions (its access control list, and whether it inherits from the
    // folder) on the temporary, best effort: otherwise the new file would have the folder's.
    void TakeOverOldPermissions() noexcept {
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (::GetSecurityInfo(NativeOf(old), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
            return;
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        if (dacl != nullptr && ::GetSecurityDescriptorControl(descriptor, &control, &revision)) {
            const SECURITY_INFORMATION which =
                DACL_SECURITY_INFORMATION |
                ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                                    : UNPROTECTED_DACL_SECURITY_INFORMATION);
            (void)::SetSecurityInfo(NativeOf(file), SE_FILE_OBJECT, which, nullptr, nullptr, dacl,
                                    nullptr);
        }
        ::LocalFree(descriptor);
    }

    // The old file's attributes on the temporary, as rewriting the file would keep them.
    void TakeOverOldAttributes() noexcept {
        constexpr DWORD Kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        FILE_BASIC_INFO basic{}; // times of 0 stay as they are
        basic.FileAttributes = oldAttributes & Kept;
        if (basic.FileAttributes != 0)
            (void)::SetFileInformationByHandle(NativeOf(file), FileBasicInfo, &basic, sizeof basic);
    }

    // Renames the open temporary over the target in one step, also where the target is open
    // (shared for deleting): Windows 10's rename with POSIX semantics. False where it did not
    // happen (an older system, another file system, Wine), for the other ways to try.
    bool RenameOverAtOnce() {
        // FileRenameInfoEx and its flags, which mingw-w64 declares only for newer targets.
        constexpr auto RenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
        constexpr DWORD ReplaceIfExists = 0x1;
        constexpr DWORD PosixSemantics = 0x2;
        const std::size_t nameBytes = target.size() * sizeof(wchar_t);
        std::vector<unsigned char> buffer(offsetof(FILE_RENAME_INFO, FileName) + nameBytes +
                                          sizeof(wchar_t));
        auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        // The flags take the place of the older ReplaceIfExists (its union in newer headers).
        const DWORD flags = ReplaceIfExists | PosixSemantics;
        std::memcpy(buffer.data(), &flags, sizeof flags);
        info->RootDirectory = nullptr;
        info->FileNameLength = static_cast<DWORD>(nameBytes);
        std::memcpy(info->FileName, target.data(), nameBytes);
        return ::SetFileInformationByHandle(NativeOf(file), RenameInfoEx, info,
                                            static_cast<DWORD>(buffer.size())) != 0;
    }

    // Room for n bytes in the file written in place, so that writing them cannot run out of
    // space: the file grows to n bytes first when it is shorter.
    void Reserve(std::size_t n) {
        if (file.Size() < n)
            EndAt(n);
    }

    void Seek(std::size_t offset) {
        LARGE_INTEGER to{};
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!::SetFilePointerEx(NativeOf(file), to, nullptr, FILE_BEGIN))
            FailWithLastError();
    }

    // Makes the file n bytes long, cut or grown.
    void EndAt(std::size_t n) {
        Seek(n);
        if (!::SetEndOfFile(NativeOf(file)))
            FailWithLastError();
    }

    std::wstring target;     // the file replaced, links followed
    bool inPlace = false;    // writing into the file itself
    File old;                // the file replaced, open while the save starts
    DWORD oldAttributes = 0; // its attributes
    bool replacing = false;  // a file of the name was there
    File file;               // the temporary, or in place the file itself
    std::wstring temporary;  // the temporary's name while it has one
};

Replacement::Replacement(const std::string& name)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.target = FilePath(name);
    // Opened for deleting too: a program that holds the file without letting it be deleted
    // stops the replacement here, before any temporary exists. A file one may write but not
    // delete (its permissions say so) can still be written in place.
    auto openOld = [&s](DWORD access) {
        try {
            s.old = OpenRegular(s.target, access);
        } catch (const std::system_error& e) {
            if (e.code() == std::error_code(ERROR_FILE_NOT_FOUND, win32))
                return true;
            if (e.code() == std::error_code(ERROR_ACCESS_DENIED, win32))
                return false;
            throw;
        }
        return true;
    };
    if (!openOld(GENERIC_WRITE | DELETE | READ_CONTROL) && !openOld(GENERIC_WRITE))
        Fail(ERROR_ACCESS_DENIED);
    if (s.old.IsOpen()) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(NativeOf(s.old), &info))
            s.oldAttributes = info.dwFileAttributes;
        if (std::wstring final = FinalPath(NativeOf(s.old)); !final.empty())
            s.target = std::move(final);
    }
    const DWORD err = s.MakeTemporary();
    if (err == ERROR_ACCESS_DENIED && s.old.IsOpen()) {
        // No new file can be made beside it: write in place.
        s.file = std::move(s.old);
        s.inPlace = true;
        return;
    }
    if (err != 0)
        Fail(err);
    if (s.old.IsOpen()) {
        s.replacing = true;
        s.TakeOverOldPermissions();
        s.TakeOverOldAttributes();
        // Closed at once, so that it stops no other save's rename meanwhile.
        s.old = File();
    }
}

Replacement::Replacement(Replacement&&) noexcept = default;
Replacement::~Replacement() = default;

void Replacement::Commit(const void* buffer, std::size_t n) {
    State& s = *state_;
    if (s.inPlace) {
        s.Reserve(n);
        // Overwriting before cutting needs no new room beyond the reserved.
        s.Seek(0);
        s.file.Write(buffer, n);
        s.EndAt(n);
        s.file.Sync();
        s.file.Close();
        return;
    }
    s.file.Write(buffer, n);
    s.file.Sync();
    // One rename, so that a reader finds the old file or the new one, never none. Windows 10
    // does it over a file that is open too (one another copy of the game is reading, say).
    if (s.RenameOverAtOnce()) {
        s.temporary.clear(); // in place now: nothing left to remove
        s.file.Close();
        return;
    }
    s.file.Close();
    // Elsewhere a rename cannot replace an open file; ReplaceFileW can, where the holder lets it
    // be deleted, but (under Wine at least) leaves an instant with no file of that name.
    if (!::MoveFileExW(s.temporary.c_str(), s.target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD err = ::GetLastError();
        const bool held = err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION;
        if (!s.replacing || !held)
            Fail(err);
        if (!::ReplaceFileW(s.target.c_str(), s.temporary.c_str(), nullptr,
                            REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                            nullptr, nullptr))
            FailWithLastError();
    }
    s.temporary.clear(); // in place now: nothing left to remove
}

} // namespace aquastrel::raw

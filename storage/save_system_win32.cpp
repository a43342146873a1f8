// SPDX-License-Identifier: GPL-3.0-or-later
// The calls of a save on Windows, and the ways it puts its temporary in place (renames_win32.h).
#include "storage/save_system.h"

#include "storage/raw_file_win32.h"
#include "storage/renames_win32.h"

#include <aclapi.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace aquastrel::raw {

using namespace windows;

namespace {

// The errors another copy of the game causes while it holds the file for a moment.
bool Busy(DWORD err) {
    return err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION ||
           err == ERROR_LOCK_VIOLATION;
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
        at.prefix = Utf8(folder);
        at.leaf = Utf8(leaf);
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

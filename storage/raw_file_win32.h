// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows calls that the raw file steps (raw_file_win32.cpp) and a save's calls
// (save_system_win32.cpp) both open and name files with. Only those two sources include it.
#pragma once

#include "storage/raw_file.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <system_error>

namespace aquastrel::raw::windows {

// Windows' error numbers, with the system's own texts.
extern const SystemCategory& win32;

[[noreturn]] inline void Fail(DWORD code) {
    throw std::system_error(static_cast<int>(code), win32);
}
[[noreturn]] inline void Fail(std::error_code error) {
    throw std::system_error(error);
}
[[noreturn]] inline void FailWithLastError() {
    Fail(::GetLastError());
}

// The UTF-16 form of a UTF-8 name; a name that is not UTF-8 is refused.
std::wstring Wide(const std::string& utf8);
// The UTF-8 form of a text of the system's.
std::string Utf8(const std::wstring& wide);

// The full path of a name that may be a plain file: devices are refused before anything opens
// them, and so is a folder (with access denied, as the system refuses opening one).
std::wstring FilePath(const std::string& name);

inline HANDLE NativeOf(File::Handle handle) {
    return reinterpret_cast<HANDLE>(handle);
}
inline HANDLE NativeOf(const File& file) {
    return NativeOf(file.Native());
}
inline File::Handle HandleOf(HANDLE native) {
    return reinterpret_cast<File::Handle>(native);
}

// Others may read, write, and rename or delete the file while it is open here, so that a save
// from another copy of the game can replace it.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The renames in use: a test's where one is set, else the system's own.
WindowsRenames& Renames();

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
    bool Again();

private:
    ULONGLONG until_;
    int attempts_ = 0;
};

// Opens an existing file and keeps it only when it is a plain file on a disk: not a console, a
// pipe, a device or a folder, whatever name led there.
// A program that holds the file without sharing it (another program reading it, a scanner) is
// waited for, as long as a rename is; a save gives up at once where it shares nothing at all,
// as waiting for such a holder only holds the window still before the same box.
File OpenRegular(const std::wstring& full, DWORD access, bool forSave = false);

} // namespace aquastrel::raw::windows

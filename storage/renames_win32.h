// SPDX-License-Identifier: GPL-3.0-or-later
// Windows only: the three ways a save puts its complete temporary in place of the file, each a
// call of its own so that a test can stand in for any of them (raw::seams.renames). Each returns
// 0 when done, else Windows' error number.
#pragma once

#include <string>

namespace aquastrel::raw {

struct WindowsRenames {
    WindowsRenames() = default;
    WindowsRenames(const WindowsRenames&) = delete;
    WindowsRenames& operator=(const WindowsRenames&) = delete;
    virtual ~WindowsRenames() = default;

    // The rename by handle that also replaces a file open elsewhere (Windows 10's POSIX
    // semantics).
    virtual unsigned long ByHandle(const std::wstring& from, const std::wstring& to);
    // MoveFileExW, replacing the file.
    virtual unsigned long Move(const std::wstring& from, const std::wstring& to);
    // ReplaceFileW.
    virtual unsigned long Replace(const std::wstring& replaced, const std::wstring& replacement);
    // The pause between two attempts of a step another program stops (an open, a move).
    virtual void Pause();
};

} // namespace aquastrel::raw

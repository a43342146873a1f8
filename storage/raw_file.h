// SPDX-License-Identifier: GPL-3.0-or-later
// The raw file steps the saved data needs (a save of a whole new content over them:
// replacement.h). This header and raw_file.cpp are the same on every system; the system calls
// behind them are in one source per system, chosen at build time (raw_file_posix.cpp,
// raw_file_win32.cpp). Every failed step raises std::system_error: an errno value in the generic
// category, a number of the system's own SystemCategory where its numbers are not errno values
// (Windows), or NotRegularFile() for something that is not a plain file. Callers turn it into their
// own message.
//
// Nothing here can block: a FIFO, a device or a socket under the name is refused at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <system_error>

namespace aquastrel::raw {

// The error of a name that leads to a FIFO, a device or a socket: "Not a regular file".
std::error_code NotRegularFile();

// The category of a system's own error numbers, which also says which run-time code of the
// statistics file each of them has (0 for none).
class SystemCategory : public std::error_category {
public:
    virtual int InOutCode(int code) const = 0;
};

// The full path of a name as the system writes it, for messages: joined to the working folder
// where it is relative, in the system's own form where it is absolute (on Windows a share's
// path \\server\share\... and a \\?\ path kept as such).
std::string FullPathOf(const std::string& name);

// True when the name leads (through links) to something that is not a directory; false when it
// leads to a directory, or where the system answers that nothing has the name. Any other failure
// to look raises: the file may well be there.
bool IsFile(const std::string& name);

// One write of file bytes: writes at least one of the n bytes and returns how many, or raises
// std::system_error.
using WriteStep = std::function<std::size_t(const void* bytes, std::size_t n)>;

class SaveSystem;
struct WindowsRenames;

// Test seams of the saved files. A test resets them with `raw::seams = {};`.
struct Seams {
    // When set, a save makes its system calls through it (save_system.h).
    SaveSystem* system = nullptr;
    // Windows: when set, a save puts its temporary in place through it (renames_win32.h).
    WindowsRenames* renames = nullptr;
    // When set, each write of file bytes goes through it instead of the system's write, which
    // it is handed; it returns how many bytes it wrote or raises std::system_error.
    std::function<std::size_t(const void* bytes, std::size_t n, const WriteStep& system)> write;
    // When false, every temporary is made under its name from the start, as where the system
    // has no unnamed files.
    bool unnamedTemporaries = true;
};
extern Seams seams;

// An open regular file, closed on destruction when Close was not reached.
class File {
public:
    // The system's handle of an open file (a descriptor, or a HANDLE's value); NoHandle for none.
    using Handle = std::intptr_t;
    static constexpr Handle NoHandle = -1;

    // An existing regular file, for reading and writing / for reading. The writing open refuses
    // a file without any write permission, even for a user whom permissions do not stop.
    static File OpenReadWrite(const std::string& name);
    static File OpenRead(const std::string& name);

    // No file; only assigned to.
    File() = default;
    // Takes over an open handle.
    explicit File(Handle handle)
        : handle_(handle) {}
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool IsOpen() const { return handle_ != NoHandle; }
    Handle Native() const { return handle_; }
    // Reads until n bytes are in or the file ends; returns how many came.
    std::size_t Read(void* buffer, std::size_t n);
    // The whole file, refused with EFBIG ("File too large") when it holds more than `limit`
    // bytes; never reads more than limit + 1, even from a file that grows meanwhile.
    std::string ReadAtMost(std::size_t limit);
    // Writes all n bytes from the current position, each write through seams.write when set.
    void Write(const void* buffer, std::size_t n);
    // The file's size in bytes.
    std::uint64_t Size() const;
    // Puts the written bytes on the disk.
    void Sync();
    void Close();

private:
    // The system's single read and write: how many bytes moved (0 at the end of the file).
    std::size_t ReadSome(void* buffer, std::size_t n);
    std::size_t WriteSome(const void* buffer, std::size_t n);
    static void Release(Handle handle) noexcept;

    Handle handle_ = NoHandle;
};

// The run-time code of the statistics file for an errno value, or 0 where it has none; and for
// an error of the steps above, where a name that is not a regular file counts as access denied.
int InOutCode(int err);
int InOutCode(const std::error_code& error);

} // namespace aquastrel::raw

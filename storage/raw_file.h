// The raw file steps the saved data needs, over POSIX calls. Every failed call raises
// std::system_error carrying errno (generic category); callers turn it into their own message.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace aquastrel::raw {

// True when the name leads (through links) to something that is not a directory.
bool IsFile(const std::string& name);

// An open file descriptor, closed on destruction when Close was not reached.
class File {
public:
    // An existing file, for reading and writing / for writing only (no truncation) / for reading.
    static File OpenReadWrite(const std::string& name);
    static File OpenWrite(const std::string& name);
    static File OpenRead(const std::string& name);
    // Created, or truncated when it exists, for writing.
    static File CreateTruncate(const std::string& name);
    // Created anew for writing; fails when the name exists.
    static File CreateExclusive(const std::string& name);

    File(File&& other) noexcept;
    File& operator=(File&&) = delete;
    File(const File&) = delete;
    ~File();

    // Reads until n bytes are in or the file ends; returns how many came.
    std::size_t Read(void* buffer, std::size_t n);
    std::string ReadAll();
    void Write(const void* buffer, std::size_t n);
    // Permission bits of the open file, and setting them (best effort).
    mode_t Permissions() const;
    void SetPermissions(mode_t mode) noexcept;
    void Sync();
    void Close();

private:
    explicit File(int fd)
        : fd_(fd) {}
    int fd_ = -1;
};

void Rename(const std::string& from, const std::string& to);
// Removes the name; a failure is ignored (used for clean-up).
void RemoveQuietly(const std::string& name) noexcept;

// The run-time code of the statistics file for an errno value, or 0 where it has none.
int InOutCode(int err);

// Test seam: the call that File::Write goes through (::write by default). Returns the previous.
using WriteCall = ssize_t (*)(int fd, const void* buffer, std::size_t n);
WriteCall SetWriteCall(WriteCall call);

} // namespace aquastrel::raw

// SPDX-License-Identifier: GPL-3.0-or-later
// The raw file steps the saved data needs, over POSIX calls. Every failed call raises
// std::system_error: errno in the generic category, or NotRegularFile() for something that is
// not a plain file. Callers turn it into their own message.
//
// Nothing here can block: every open is non-blocking until the descriptor is known to be a
// regular file, so a FIFO, a device or a socket under the name is refused at once.
#pragma once

#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>

namespace aquastrel::raw {

// The error of a name that leads to a FIFO, a device or a socket: "Not a regular file".
std::error_code NotRegularFile();

// True when the name leads (through links) to something that is not a directory.
bool IsFile(const std::string& name);

// The name with every symbolic link of its last part followed: the file a write through the
// name reaches (which need not exist yet).
std::string ResolveLinks(const std::string& name);

// An open descriptor of a regular file, closed on destruction when Close was not reached.
class File {
public:
    // An existing regular file, for reading and writing / for writing only (no truncation) / for
    // reading. The two writing opens refuse a file without any write bit, even for root.
    static File OpenReadWrite(const std::string& name);
    static File OpenWrite(const std::string& name);
    static File OpenRead(const std::string& name);
    // Created anew for writing with the given permissions (less the umask); fails when the
    // name exists.
    static File CreateExclusive(const std::string& name, mode_t mode);

    // No file; only assigned to.
    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    ~File();

    bool IsOpen() const { return fd_ >= 0; }
    // Reads until n bytes are in or the file ends; returns how many came.
    std::size_t Read(void* buffer, std::size_t n);
    // The whole file, refused with EFBIG ("File too large") when it holds more than `limit`
    // bytes; never reads more than limit + 1, even from a file that grows meanwhile.
    std::string ReadAtMost(std::size_t limit);
    // Writes from the current position; each call goes through game.writeCall when set.
    void Write(const void* buffer, std::size_t n);
    // Writes the bytes from the start and cuts the file after them.
    void Overwrite(const void* buffer, std::size_t n);
    // Size, permission bits and owner of the open file.
    struct stat Status() const;
    // Setting permissions and owner (best effort).
    void SetPermissions(mode_t mode) noexcept;
    void SetOwner(uid_t uid, gid_t gid) noexcept;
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

// A whole new content for a file, put in place only when it is complete. The content is written
// to "<name>.tmp" beside the file (links of the name followed, so a link stays a link and its
// target changes), synced, and renamed over the file, which keeps its permissions. A killed
// save leaves at most that one temporary name, which the next save reuses. Where no file can be
// created beside it (a folder one may not write), the existing file is overwritten in place.
class Replacement {
public:
    // Checks that the file is absent or a regular file one may write, and opens the temporary
    // (or the file itself). Nothing of the old file is changed yet.
    explicit Replacement(const std::string& name);
    Replacement(const Replacement&) = delete;
    // Removes the temporary unless Commit completed.
    ~Replacement();

    // Writes the bytes, syncs and closes, and puts them in place.
    void Commit(const void* buffer, std::size_t n);

private:
    std::string target_;
    std::string temporary_; // empty when writing in place, and once put in place
    File file_;
};

// The run-time code of the statistics file for an errno value, or 0 where it has none; and for
// an error of the steps above, where a name that is not a regular file counts as access denied.
int InOutCode(int err);
int InOutCode(const std::error_code& error);

} // namespace aquastrel::raw

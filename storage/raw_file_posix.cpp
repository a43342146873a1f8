// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls behind raw_file.h on POSIX systems.
#include "storage/raw_file.h"

#include "storage/raw_file_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace aquastrel::raw {

using namespace posix;

namespace {

// How many bytes one read or write moved; an interrupted one is tried again.
template <typename Call> std::size_t Moved(Call call) {
    for (;;) {
        const ssize_t moved = call();
        if (moved >= 0)
            return static_cast<std::size_t>(moved);
        if (errno != EINTR)
            FailWithErrno();
    }
}

} // namespace

namespace posix {

int OpenRetrying(int folder, const char* name, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::openat(folder, name, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

File OpenRegular(int folder, const char* name, int flags, struct stat& st) {
    const int fd = OpenRetrying(folder, name, flags | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) {
        const int err = errno;
        // A FIFO without a reader refuses a non-blocking open for writing, and a socket any open.
        if (err == ENXIO && ::fstatat(folder, name, &st, 0) == 0 && !S_ISREG(st.st_mode))
            Fail(NotRegularFile());
        Fail(err);
    }
    File file(fd);
    if (::fstat(fd, &st) != 0)
        FailWithErrno();
    if (S_ISDIR(st.st_mode))
        Fail(EISDIR);
    if (!S_ISREG(st.st_mode))
        Fail(NotRegularFile());
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
        FailWithErrno();
    return file;
}

File OpenWritable(int folder, const char* name, int flags, struct stat& st) {
    File file = OpenRegular(folder, name, flags, st);
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        Fail(EACCES);
    return file;
}

} // namespace posix

std::string FullPathOf(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(name, ec);
    return ec ? name : full.lexically_normal().string();
}

bool IsFile(const std::string& name) {
    struct stat st {};
    int done;
    do {
        done = ::stat(name.c_str(), &st);
    } while (done != 0 && errno == EINTR);
    if (done == 0)
        return !S_ISDIR(st.st_mode);
    // Only the system's own "no such file" means that nothing has the name; a look that fails
    // otherwise (a folder that may not be searched, a link loop, an I/O error) tells nothing.
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    FailWithErrno();
}

File File::OpenReadWrite(const std::string& name) {
    struct stat st {};
    return OpenWritable(AT_FDCWD, name.c_str(), O_RDWR, st);
}

File File::OpenRead(const std::string& name) {
    struct stat st {};
    return OpenRegular(AT_FDCWD, name.c_str(), O_RDONLY, st);
}

void File::Release(Handle handle) noexcept {
    ::close(static_cast<int>(handle));
}

std::size_t File::ReadSome(void* buffer, std::size_t n) {
    return Moved([&] { return ::read(Fd(*this), buffer, n); });
}

std::size_t File::WriteSome(const void* buffer, std::size_t n) {
    return Moved([&] { return ::write(Fd(*this), buffer, n); });
}

std::uint64_t File::Size() const {
    struct stat st {};
    if (::fstat(Fd(*this), &st) != 0)
        FailWithErrno();
    return static_cast<std::uint64_t>(st.st_size);
}

void File::Sync() {
    if (::fsync(Fd(*this)) != 0)
        FailWithErrno();
}

void File::Close() {
    const int fd = static_cast<int>(std::exchange(handle_, NoHandle));
    // No retry on EINTR: the descriptor is gone either way on Linux.
    if (::close(fd) != 0 && errno != EINTR)
        FailWithErrno();
}

} // namespace aquastrel::raw

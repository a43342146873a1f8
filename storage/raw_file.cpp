#include "storage/raw_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace aquastrel::raw {

namespace {

WriteCall writeCall = &::write;

[[noreturn]] void Fail(int err) {
    throw std::system_error(err, std::generic_category());
}
[[noreturn]] void FailWithErrno() {
    Fail(errno);
}

int OpenOrFail(const std::string& name, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(name.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        FailWithErrno();
    return fd;
}

// A file without any write bit counts as read-only even for a user whom the permissions do not
// stop (root), like a read-only attribute.
void RefuseReadOnly(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        Fail(err);
    }
    if (S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        ::close(fd);
        Fail(EACCES);
    }
}

void RefuseDirectory(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        Fail(err);
    }
}

} // namespace

bool IsFile(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

File File::OpenReadWrite(const std::string& name) {
    int fd = OpenOrFail(name, O_RDWR);
    RefuseReadOnly(fd);
    return File(fd);
}

File File::OpenWrite(const std::string& name) {
    int fd = OpenOrFail(name, O_WRONLY);
    RefuseReadOnly(fd);
    return File(fd);
}

File File::OpenRead(const std::string& name) {
    int fd = OpenOrFail(name, O_RDONLY);
    RefuseDirectory(fd);
    return File(fd);
}

File File::CreateTruncate(const std::string& name) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        return File(fd);
    if (errno != EEXIST)
        FailWithErrno();
    // It exists: refuse a read-only one before anything of it is lost.
    File file = OpenWrite(name);
    if (::ftruncate(file.fd_, 0) != 0)
        FailWithErrno();
    return file;
}

File File::CreateExclusive(const std::string& name) {
    return File(OpenOrFail(name, O_WRONLY | O_CREAT | O_EXCL, 0666));
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

File::~File() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t File::Read(void* buffer, std::size_t n) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::read(fd_, bytes + done, n - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            FailWithErrno();
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::string File::ReadAll() {
    std::string text;
    char chunk[65536];
    for (;;) {
        std::size_t got = Read(chunk, sizeof chunk);
        text.append(chunk, got);
        if (got < sizeof chunk)
            return text;
    }
}

void File::Write(const void* buffer, std::size_t n) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        ssize_t put = writeCall(fd_, bytes + done, n - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            FailWithErrno();
        if (put == 0)
            Fail(EIO);
        done += static_cast<std::size_t>(put);
    }
}

mode_t File::Permissions() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        FailWithErrno();
    return st.st_mode & 07777;
}

void File::SetPermissions(mode_t mode) noexcept {
    (void)::fchmod(fd_, mode);
}

void File::Sync() {
    if (::fsync(fd_) != 0)
        FailWithErrno();
}

void File::Close() {
    int fd = std::exchange(fd_, -1);
    // No retry on EINTR: the descriptor is gone either way on Linux.
    if (::close(fd) != 0 && errno != EINTR)
        FailWithErrno();
}

void Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        FailWithErrno();
}

void RemoveQuietly(const std::string& name) noexcept {
    (void)::unlink(name.c_str());
}

int InOutCode(int err) {
    switch (err) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    case ENOSPC:
    case EDQUOT:
        return 101;
    default:
        return 0;
    }
}

WriteCall SetWriteCall(WriteCall call) {
    return std::exchange(writeCall, call);
}

} // namespace aquastrel::raw

// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/raw_file.h"

#include "model/game.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <utility>

namespace aquastrel::raw {

namespace {

class NotRegularCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "aquastrel.file"; }
    std::string message(int) const override { return "Not a regular file"; }
};

const NotRegularCategory notRegular;

[[noreturn]] void Fail(std::error_code error) {
    throw std::system_error(error);
}
[[noreturn]] void Fail(int err) {
    Fail(std::error_code(err, std::generic_category()));
}
[[noreturn]] void FailWithErrno() {
    Fail(errno);
}
[[noreturn]] void CloseAndFail(int fd, std::error_code error) {
    ::close(fd);
    Fail(error);
}

[[noreturn]] void CloseAndFail(int fd, int err) {
    CloseAndFail(fd, std::error_code(err, std::generic_category()));
}

// The descriptor, or -1 with errno set; an interrupted open is tried again.
int OpenRetrying(const std::string& name, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(name.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens without blocking and without taking a terminal, then keeps the descriptor only when it
// is a regular file: a FIFO would block an open or a read for ever, a device may never end. Once
// it is known to be a regular file, the descriptor goes back to blocking mode. `st` receives the
// file's status.
int OpenRegular(const std::string& name, int flags, struct stat& st) {
    const int fd = OpenRetrying(name, flags | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        // A FIFO without a reader refuses a non-blocking open for writing, and a socket any open.
        if (err == ENXIO && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            Fail(NotRegularFile());
        Fail(err);
    }
    if (::fstat(fd, &st) != 0)
        CloseAndFail(fd, errno);
    if (S_ISDIR(st.st_mode))
        CloseAndFail(fd, EISDIR);
    if (!S_ISREG(st.st_mode))
        CloseAndFail(fd, NotRegularFile());
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
        CloseAndFail(fd, errno);
    return fd;
}

int OpenRegular(const std::string& name, int flags) {
    struct stat st {};
    return OpenRegular(name, flags, st);
}

// A file without any write bit counts as read-only even for a user whom the permissions do not
// stop (root), like a read-only attribute.
int OpenWritable(const std::string& name, int flags) {
    struct stat st {};
    const int fd = OpenRegular(name, flags, st);
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        CloseAndFail(fd, EACCES);
    return fd;
}

// Makes a completed rename survive a crash; a failure only loses that guarantee.
void SyncFolderOf(const std::string& name) noexcept {
    const std::filesystem::path folder = std::filesystem::path(name).parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::error_code NotRegularFile() {
    return {1, notRegular};
}

bool IsFile(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ResolveLinks(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path path = name;
    // As many links as the system follows; a longer chain is left to fail at the open (ELOOP).
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)))
            break;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path.string();
}

File File::OpenReadWrite(const std::string& name) {
    return File(OpenWritable(name, O_RDWR));
}

File File::OpenWrite(const std::string& name) {
    return File(OpenWritable(name, O_WRONLY));
}

File File::OpenRead(const std::string& name) {
    return File(OpenRegular(name, O_RDONLY));
}

// O_EXCL refuses every name that exists, links included, so what opens is a new regular file.
File File::CreateExclusive(const std::string& name, mode_t mode) {
    const int fd = OpenRetrying(name, O_WRONLY | O_CREAT | O_EXCL, mode);
    if (fd < 0)
        FailWithErrno();
    return File(fd);
}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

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

std::string File::ReadAtMost(std::size_t limit) {
    if (static_cast<std::uintmax_t>(Status().st_size) > limit)
        Fail(EFBIG);
    std::string text;
    char chunk[65536];
    while (text.size() <= limit) {
        const std::size_t want = std::min(sizeof chunk, limit + 1 - text.size());
        const std::size_t got = Read(chunk, want);
        text.append(chunk, got);
        if (got < want)
            return text;
    }
    Fail(EFBIG);
}

void File::Write(const void* buffer, std::size_t n) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const std::ptrdiff_t put = game.writeCall ? game.writeCall(fd_, bytes + done, n - done)
                                                  : ::write(fd_, bytes + done, n - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            FailWithErrno();
        if (put == 0)
            Fail(EIO);
        done += static_cast<std::size_t>(put);
    }
}

void File::Overwrite(const void* buffer, std::size_t n) {
    if (::lseek(fd_, 0, SEEK_SET) != 0)
        FailWithErrno();
    Write(buffer, n);
    if (::ftruncate(fd_, static_cast<off_t>(n)) != 0)
        FailWithErrno();
}

struct stat File::Status() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        FailWithErrno();
    return st;
}

void File::SetPermissions(mode_t mode) noexcept {
    (void)::fchmod(fd_, mode);
}

void File::SetOwner(uid_t uid, gid_t gid) noexcept {
    (void)::fchown(fd_, uid, gid);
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

Replacement::Replacement(const std::string& name)
    : target_(ResolveLinks(name)) {
    File old;
    try {
        old = File::OpenWrite(target_);
    } catch (const std::system_error& e) {
        if (e.code() != std::errc::no_such_file_or_directory)
            throw;
    }
    // Taken before the temporary exists: nothing that can fail comes after its creation, where
    // a throw would leave it behind (the destructor of a half-made object does not run).
    const std::optional<struct stat> oldStatus =
        old.IsOpen() ? std::optional(old.Status()) : std::nullopt;
    // A stray of a killed save goes first: the name is this file's own.
    temporary_ = target_ + ".tmp";
    RemoveQuietly(temporary_);
    try {
        file_ = File::CreateExclusive(temporary_, 0666);
    } catch (const std::system_error&) {
        // No new file can be made beside it: write in place, into the old file or a new one.
        temporary_.clear();
        file_ = old.IsOpen() ? std::move(old) : File::CreateExclusive(target_, 0666);
        return;
    }
    if (oldStatus) {
        if (oldStatus->st_uid != ::geteuid() || oldStatus->st_gid != ::getegid())
            file_.SetOwner(oldStatus->st_uid, oldStatus->st_gid);
        file_.SetPermissions(oldStatus->st_mode & 07777);
    }
}

Replacement::~Replacement() {
    if (!temporary_.empty())
        RemoveQuietly(temporary_);
}

void Replacement::Commit(const void* buffer, std::size_t n) {
    const bool inPlace = temporary_.empty();
    // In place, overwriting before cutting needs no new room when the file does not grow.
    if (inPlace)
        file_.Overwrite(buffer, n);
    else
        file_.Write(buffer, n);
    file_.Sync();
    file_.Close();
    if (inPlace)
        return;
    Rename(temporary_, target_);
    temporary_.clear(); // in place now: nothing left to remove
    SyncFolderOf(target_);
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

int InOutCode(const std::error_code& error) {
    if (error == NotRegularFile())
        return 5;
    return error.category() == std::generic_category() ? InOutCode(error.value()) : 0;
}

} // namespace aquastrel::raw

// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls behind raw_file.h on POSIX systems, with Linux's unnamed temporaries
// (O_TMPFILE) where the folder's file system has them.
#include "storage/raw_file.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace aquastrel::raw {

namespace {

[[noreturn]] void Fail(std::error_code error) {
    throw std::system_error(error);
}
[[noreturn]] void Fail(int err) {
    Fail(std::error_code(err, std::generic_category()));
}
[[noreturn]] void FailWithErrno() {
    Fail(errno);
}

int Fd(const File& file) {
    return static_cast<int>(file.Native());
}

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

// The descriptor, or -1 with errno set; an interrupted open is tried again.
int OpenRetrying(int folder, const char* name, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::openat(folder, name, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens without blocking and without taking a terminal, then keeps the file only when it is a
// regular file: a FIFO would block an open or a read for ever, a device may never end. Once it
// is known to be a regular file, the descriptor goes back to blocking mode. `st` receives the
// file's status.
File OpenRegular(int folder, const char* name, int flags, struct stat& st) {
    const int fd = OpenRetrying(folder, name, flags | O_NOCTTY | O_NONBLOCK);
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

// A file without any write bit counts as read-only even for a user whom the permissions do not
// stop (root), like a read-only attribute.
File OpenWritable(int folder, const char* name, int flags, struct stat& st) {
    File file = OpenRegular(folder, name, flags, st);
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        Fail(EACCES);
    return file;
}

// The name with every symbolic link of its last part followed: the file a write through the
// name reaches (which need not exist yet).
std::filesystem::path ResolveLinks(const std::string& name) {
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
    return path;
}

// A folder held open for the steps inside it, so that a long path is walked once and each step
// names only a short file.
class Folder {
public:
    explicit Folder(const std::filesystem::path& path) {
#if defined(O_PATH)
        constexpr int Flags = O_PATH | O_DIRECTORY;
#elif defined(O_SEARCH)
        constexpr int Flags = O_SEARCH | O_DIRECTORY;
#else
        constexpr int Flags = O_RDONLY | O_DIRECTORY;
#endif
        fd_ = OpenRetrying(AT_FDCWD, path.empty() ? "." : path.c_str(), Flags);
        if (fd_ < 0)
            FailWithErrno();
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() {
        ::close(fd_);
    }

    int Fd() const {
        return fd_;
    }

    // Makes completed renames inside survive a crash; a failure only loses that guarantee.
    void Sync() const noexcept {
        const int fd = OpenRetrying(fd_, ".", O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            (void)::fsync(fd);
            ::close(fd);
        }
    }

private:
    int fd_ = -1;
};

// The errors of making a file in the folder that mean the folder forbids new files.
bool Forbidden(int err) {
    return err == EACCES || err == EPERM;
}

// The errors of O_TMPFILE that mean the kernel or the file system lacks it.
bool Unsupported(int err) {
    return err == EOPNOTSUPP || err == EISDIR || err == EINVAL || err == ENOENT;
}

// The count that makes each temporary name of this process new.
unsigned temporaryCount = 0;

} // namespace

bool IsFile(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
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

struct Replacement::State {
    explicit State(const std::filesystem::path& target)
        : folder(target.parent_path())
        , leaf(target.filename().empty() ? "." : target.filename().string()) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // A name the save gave its temporary goes with it.
    ~State() {
        if (!temporary.empty())
            (void)::unlinkat(folder.Fd(), temporary.c_str(), 0);
    }

    // A new file with no name in the folder: 0, or the errno of the failure.
    int MakeUnnamed() {
#ifdef O_TMPFILE
        if (!seams.unnamedTemporaries)
            return EOPNOTSUPP;
        const int fd = OpenRetrying(folder.Fd(), ".", O_TMPFILE | O_WRONLY, 0666);
        if (fd < 0)
            return errno;
        file = File(fd);
        return 0;
#else
        return EOPNOTSUPP;
#endif
    }

    // Tries new temporary names until `make` (true on success, else errno set) takes one that
    // nothing else has, which becomes the temporary's name: 0, or the errno of the failure.
    template <typename Make> int UnderNewName(Make make) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name =
                TemporaryName(leaf, static_cast<unsigned long>(::getpid()), temporaryCount++);
            if (make(name.c_str())) {
                temporary = std::move(name);
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    // A new file under a name nothing else has: 0, or the errno of the failure. O_EXCL refuses
    // every name that exists, links included.
    int MakeNamed() {
        return UnderNewName([this](const char* name) {
            const int fd =
                OpenRetrying(folder.Fd(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
            if (fd >= 0)
                file = File(fd);
            return fd >= 0;
        });
    }

    // Gives the unnamed temporary a name nothing else has: 0, or the errno of the failure.
    int NameUnnamed() {
#ifdef O_TMPFILE
        const std::string self = "/proc/self/fd/" + std::to_string(Fd(file));
        return UnderNewName([&](const char* name) {
            int done = ::linkat(AT_FDCWD, self.c_str(), folder.Fd(), name, AT_SYMLINK_FOLLOW);
            // Without /proc, the descriptor itself (a right some systems keep to privileged users).
            if (done != 0 && errno == ENOENT)
                done = ::linkat(Fd(file), "", folder.Fd(), name, AT_EMPTY_PATH);
            return done == 0;
        });
#else
        return EOPNOTSUPP;
#endif
    }

    // The old file's owner and permissions on the new one (best effort: a user may not give a
    // file away).
    void TakeOverOldStatus() noexcept {
        if (!old)
            return;
        const int fd = Fd(file);
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
            (void)::fchown(fd, old->st_uid, old->st_gid);
        (void)::fchmod(fd, old->st_mode & 07777);
    }

    // Room for n bytes in the file, so that writing them cannot run out of space. Where the file
    // system cannot reserve, the write goes ahead unreserved.
    void Reserve(std::size_t n) {
        if (n == 0)
            return;
        int err;
        do {
            err = ::posix_fallocate(Fd(file), 0, static_cast<off_t>(n));
        } while (err == EINTR);
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL)
            Fail(err);
    }

    Folder folder;
    std::string leaf;
    bool inPlace = false;           // writing into the file itself
    File file;                      // the temporary, or in place the file itself
    std::string temporary;          // the temporary's name while it has one (never when unnamed)
    std::optional<struct stat> old; // the status of the file replaced
};

Replacement::Replacement(const std::string& name)
    : state_(std::make_unique<State>(ResolveLinks(name))) {
    State& s = *state_;
    File old;
    struct stat st {};
    try {
        old = OpenWritable(s.folder.Fd(), s.leaf.c_str(), O_WRONLY, st);
        s.old = st;
    } catch (const std::system_error& e) {
        if (e.code() != std::errc::no_such_file_or_directory)
            throw;
    }
    int err = s.MakeUnnamed();
    if (err != 0 && Unsupported(err))
        err = s.MakeNamed();
    if (err != 0 && Forbidden(err) && old.IsOpen()) {
        // No new file can be made beside it: write in place.
        s.file = std::move(old);
        s.inPlace = true;
        return;
    }
    if (err != 0)
        Fail(err);
    s.TakeOverOldStatus();
}

Replacement::Replacement(Replacement&&) noexcept = default;
Replacement::~Replacement() = default;

void Replacement::Commit(const void* buffer, std::size_t n) {
    State& s = *state_;
    if (s.inPlace) {
        s.Reserve(n);
        // Overwriting before cutting needs no new room beyond the reserved.
        if (::lseek(Fd(s.file), 0, SEEK_SET) != 0)
            FailWithErrno();
        s.file.Write(buffer, n);
        if (::ftruncate(Fd(s.file), static_cast<off_t>(n)) != 0)
            FailWithErrno();
        s.file.Sync();
        s.file.Close();
        return;
    }
    s.file.Write(buffer, n);
    s.file.Sync();
    // An unnamed temporary gets its name only now, complete.
    if (s.temporary.empty() && s.NameUnnamed() != 0) {
        // The unnamed file cannot be given a name here: the same again under a name.
        s.file = File();
        if (const int err = s.MakeNamed(); err != 0)
            Fail(err);
        s.TakeOverOldStatus();
        s.file.Write(buffer, n);
        s.file.Sync();
    }
    if (::renameat(s.folder.Fd(), s.temporary.c_str(), s.folder.Fd(), s.leaf.c_str()) != 0)
        FailWithErrno();
    s.temporary.clear(); // in place now: nothing left to remove
    s.file.Close();
    s.folder.Sync();
}

} // namespace aquastrel::raw

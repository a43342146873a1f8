// SPDX-License-Identifier: GPL-3.0-or-later
// The calls of a save on POSIX systems, with Linux's unnamed temporaries (O_TMPFILE) where the
// folder's file system has them.
#include "storage/save_system.h"

#include "storage/raw_file_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace aquastrel::raw {

using namespace posix;

namespace {

// The name with every symbolic link of its last part followed: where the file a write through
// the name reaches lies. Only a guide: the save checks that it leads to the file the system
// opened.
std::filesystem::path ResolveLinks(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path path = name;
    // As many links as the system follows.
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
File OpenFolder(const std::filesystem::path& path) {
#if defined(O_PATH)
    constexpr int Flags = O_PATH | O_DIRECTORY;
#elif defined(O_SEARCH)
    constexpr int Flags = O_SEARCH | O_DIRECTORY;
#else
    constexpr int Flags = O_RDONLY | O_DIRECTORY;
#endif
    const int fd = OpenRetrying(AT_FDCWD, path.empty() ? "." : path.c_str(), Flags);
    if (fd < 0)
        FailWithErrno();
    return File(fd);
}

std::string LeafOf(const std::filesystem::path& path) {
    return path.filename().empty() ? "." : path.filename().string();
}

// The extended attributes a new file takes over: the user's own and the access list.
bool Kept(const std::string& name) {
    return name.starts_with("user.") || name == "system.posix_acl_access";
}

class PosixSaveSystem final : public SaveSystem {
public:
    Target Open(const std::string& name) override {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0) {
            if (errno != ENOENT)
                FailWithErrno();
            // Nothing has the name: the new file goes into the name's own folder.
            const std::filesystem::path path = name;
            Target at;
            at.folder = OpenFolder(path.parent_path());
            at.leaf = LeafOf(path);
            return at;
        }
        // The system opens it, following links as it allows: a link planted by another user in a
        // shared folder is refused where the system protects against that, and so is a file of
        // another user's there. Creating here happens only through a link to nothing, which then
        // gets its target, as a write through the link would. The folder of the file opened is
        // then found, and checked to hold that very file: another save may have put a new one
        // in its place meanwhile, and then it starts again.
        for (int attempt = 0; attempt < 100; ++attempt) {
            Target at;
            at.old = OpenWritable(AT_FDCWD, name.c_str(), O_WRONLY | O_CREAT, st);
            const std::filesystem::path path = ResolveLinks(name);
            at.folder = OpenFolder(path.parent_path());
            at.leaf = LeafOf(path);
            struct stat there {};
            if (::fstatat(Fd(at.folder), at.leaf.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
                there.st_dev == st.st_dev && there.st_ino == st.st_ino)
                return at;
        }
        Fail(EAGAIN);
    }

    OldStatus ReadStatus(const File& old) override {
        struct stat st {};
        if (::fstat(Fd(old), &st) != 0)
            FailWithErrno();
        OldStatus status;
        status.owner = st.st_uid;
        status.group = st.st_gid;
        status.mode = st.st_mode & 07777;
        std::vector<char> names(4096);
        ssize_t length = ::flistxattr(Fd(old), names.data(), names.size());
        if (length < 0 && errno == ERANGE) {
            names.resize(65536);
            length = ::flistxattr(Fd(old), names.data(), names.size());
        }
        for (ssize_t at = 0; at < length;) {
            const std::string attribute(names.data() + at);
            at += static_cast<ssize_t>(attribute.size()) + 1;
            if (!Kept(attribute))
                continue;
            std::string value(65536, '\0');
            const ssize_t size =
                ::fgetxattr(Fd(old), attribute.c_str(), value.data(), value.size());
            if (size >= 0) {
                value.resize(static_cast<std::size_t>(size));
                status.attributes.emplace_back(attribute, std::move(value));
            }
        }
        return status;
    }

    File MakeTemporary(const Target& at, const std::string& name) override {
        int fd = -1;
        if (name.empty()) {
#ifdef O_TMPFILE
            fd = OpenRetrying(Fd(at.folder), ".", O_TMPFILE | O_WRONLY, 0666);
#else
            Fail(EOPNOTSUPP);
#endif
        } else {
            // O_EXCL refuses every name that exists, links included.
            fd = OpenRetrying(Fd(at.folder), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                              0666);
        }
        if (fd < 0)
            FailWithErrno();
        return File(fd);
    }

    // Best effort, as a user may not give a file away; but a group the user cannot give the
    // file gets none of the old group's rights, and neither does any without the access list.
    void ApplyStatus(const OldStatus& status, File& file) override {
        const int fd = Fd(file);
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            FailWithErrno();
        mode_t mode = status.mode;
        if (st.st_uid != status.owner || st.st_gid != status.group) {
            // In a folder that hands down its group, the new file has the folder's.
            if (::fchown(fd, status.owner, status.group) != 0 && st.st_gid != status.group &&
                ::fchown(fd, static_cast<uid_t>(-1), status.group) != 0)
                mode &= ~mode_t{070};
        }
        (void)::fchmod(fd, mode);
        for (const auto& [name, value] : status.attributes) {
            if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0 &&
                name == "system.posix_acl_access")
                (void)::fchmod(fd, mode & ~mode_t{070});
        }
    }

    // The file keeps its size, so that a write that fails still leaves the old bytes alone.
    // Where the file system cannot reserve, the write goes ahead unreserved.
    void Reserve(File& file, std::uint64_t n) override {
#ifdef FALLOC_FL_KEEP_SIZE
        if (n == 0)
            return;
        int done;
        do {
            done = ::fallocate(Fd(file), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(n));
        } while (done != 0 && errno == EINTR);
        if (done != 0 && errno != EOPNOTSUPP && errno != EINVAL)
            FailWithErrno();
#else
        (void)file;
        (void)n;
#endif
    }

    void Cut(File& file, std::uint64_t n) override {
        int done;
        do {
            done = ::ftruncate(Fd(file), static_cast<off_t>(n));
        } while (done != 0 && errno == EINTR);
        if (done != 0)
            FailWithErrno();
    }

    void Link(File& file, const Target& at, const std::string& name) override {
#ifdef O_TMPFILE
        const std::string self = "/proc/self/fd/" + std::to_string(Fd(file));
        int done = ::linkat(AT_FDCWD, self.c_str(), Fd(at.folder), name.c_str(), AT_SYMLINK_FOLLOW);
        // Without /proc, the descriptor itself (a right some systems keep to privileged users).
        if (done != 0 && errno == ENOENT)
            done = ::linkat(Fd(file), "", Fd(at.folder), name.c_str(), AT_EMPTY_PATH);
        if (done != 0)
            FailWithErrno();
#else
        (void)file;
        (void)at;
        (void)name;
        Fail(EOPNOTSUPP);
#endif
    }

    void Publish(const Target& at, const std::string& temporary) override {
        const int folder = Fd(at.folder);
        if (::renameat(folder, temporary.c_str(), folder, at.leaf.c_str()) != 0)
            FailWithErrno();
    }

    void Remove(const Target& at, const std::string& name) noexcept override {
        (void)::unlinkat(Fd(at.folder), name.c_str(), 0);
    }

    bool Present(const Target& at) noexcept override {
        struct stat st {};
        return ::fstatat(Fd(at.folder), at.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }

    void SyncFolder(const Target& at) noexcept override {
        const int fd = OpenRetrying(Fd(at.folder), ".", O_RDONLY | O_DIRECTORY);
        if (fd >= 0) {
            (void)::fsync(fd);
            ::close(fd);
        }
    }

    unsigned long Process() override {
        return static_cast<unsigned long>(::getpid());
    }
};

} // namespace

SaveSystem& NativeSaveSystem() {
    static PosixSaveSystem system;
    return system;
}

} // namespace aquastrel::raw

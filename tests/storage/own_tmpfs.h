// SPDX-License-Identifier: GPL-3.0-or-later
// Cases that need a small file system of their own (a full disk, no free inodes): the body runs
// in a child process with a tmpfs mounted on a folder inside the scratch folder, in a mount
// namespace of its own, so that the mount is gone when the child ends, however it ends, and
// nothing outside the scratch folder sees it. Only root can mount; elsewhere, and where the
// machine refuses any step of it, the test is skipped with the step's cause.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace aquastrel::testing {

// Runs the body with the tmpfs of the given mount options on `folder` (made here, relative to
// the working directory) and that folder as the working directory.
template <typename Body>
void RunOnOwnTmpfs(const std::string& folder, const std::string& options, Body body) {
    // The child's exit statuses where a step of the mount fails, each with its cause.
    constexpr int NoNamespace = 77;
    constexpr int NoPrivateRoot = 78;
    constexpr int NoTmpfs = 79;
    std::filesystem::create_directory(folder);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(60);
        if (::unshare(CLONE_NEWNS) != 0)
            ::_exit(NoNamespace);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(NoPrivateRoot);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0 ||
            ::chdir(folder.c_str()) != 0)
            ::_exit(NoTmpfs);
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    const int exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (exit == NoNamespace)
        GTEST_SKIP() << (::geteuid() == 0
                             ? "no mount namespace is given here even to root (a container?)"
                             : "no mount namespace can be made (needs root)");
    if (exit == NoPrivateRoot)
        GTEST_SKIP() << "\"/\" is not a mount point here (a chroot?), so no mount can be kept "
                        "to the test";
    if (exit == NoTmpfs)
        GTEST_SKIP() << "no tmpfs can be mounted on the scratch folder here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part on the own tmpfs failed (wait status " << status << ")";
}

} // namespace aquastrel::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// Cases that need a small file system of their own (a full disk, no free inodes): the body runs
// in a child process with a tmpfs mounted on a folder inside the scratch folder, in a mount
// namespace of its own, so that the mount is gone when the child ends, however it ends, and
// nothing outside the scratch folder sees it. Only root can mount; elsewhere the test is skipped.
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
    constexpr int CannotMount = 77;
    std::filesystem::create_directory(folder);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(60);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            ::_exit(CannotMount);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(CannotMount);
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == CannotMount)
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part on the own tmpfs failed (wait status " << status << ")";
}

} // namespace aquastrel::testing

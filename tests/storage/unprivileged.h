// SPDX-License-Identifier: GPL-3.0-or-later
// Permission cases as a player meets them: the body runs in a child process that has dropped to
// the unprivileged user and group 65534 when the suite runs as root (as in CI), so that the
// permissions stop it. The working directory is handed to that user first.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace aquastrel::testing {

inline constexpr unsigned Nobody = 65534;

// Drops the process to the unprivileged user, a member of the given groups besides its own;
// true when it is running as that user.
inline bool DropToNobody(const std::vector<gid_t>& groups = {}) {
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(Nobody) == 0 &&
           ::setuid(Nobody) == 0 && ::geteuid() == Nobody;
}

// Runs the body in the child; its failures are printed there and fail the test through its exit
// status. A child still running after a minute is ended by its alarm.
template <typename Body> void RunUnprivileged(Body body, const std::vector<gid_t>& groups = {}) {
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(".", Nobody, Nobody), 0);
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(60);
        if (root && !DropToNobody(groups)) {
            std::fputs("could not drop to uid 65534\n", stderr);
            ::_exit(2);
        }
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the unprivileged part failed (wait status " << status << ")";
}

} // namespace aquastrel::testing

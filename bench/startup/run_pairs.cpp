// SPDX-License-Identifier: GPL-3.0-or-later
// Times two programs pair by pair: each round starts both, one after the other, alternating which
// goes first, and keeps the wall time of each whole process. Prints the medians, the ratio of
// each pair and the spread of those ratios.
//   run_pairs ROUNDS WARMUP PROGRAM BASELINE
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// Runs the program to its end; returns its wall time in milliseconds, or a negative value when
// it could not start or did not exit with status 0.
double RunOnce(const char* program) {
    char* const argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// Nearest-rank percentile of a sorted, non-empty list.
double Percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank =
        static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[rank];
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s ROUNDS WARMUP PROGRAM BASELINE\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    const char* program = argv[3];
    const char* baseline = argv[4];
    if (rounds < 1 || warmup < 0) {
        std::fprintf(stderr, "ROUNDS must be at least 1 and WARMUP at least 0\n");
        return 2;
    }
    for (int i = 0; i < warmup; ++i) {
        if (RunOnce(program) < 0 || RunOnce(baseline) < 0) {
            std::fprintf(stderr, "a probe failed during the warm-up\n");
            return 1;
        }
    }
    std::vector<double> programTimes, baselineTimes, ratios;
    for (int i = 0; i < rounds; ++i) {
        const bool programFirst = i % 2 == 0;
        const double first = RunOnce(programFirst ? program : baseline);
        const double second = RunOnce(programFirst ? baseline : program);
        if (first < 0 || second < 0) {
            std::fprintf(stderr, "a probe failed in round %d\n", i + 1);
            return 1;
        }
        const double p = programFirst ? first : second;
        const double b = programFirst ? second : first;
        programTimes.push_back(p);
        baselineTimes.push_back(b);
        ratios.push_back(p / b);
    }
    std::sort(programTimes.begin(), programTimes.end());
    std::sort(baselineTimes.begin(), baselineTimes.end());
    std::sort(ratios.begin(), ratios.end());
    std::printf("rounds %d\n", rounds);
    std::printf("program  median %.2f ms  (25th %.2f, 75th %.2f)\n", Percentile(programTimes, 0.5),
                Percentile(programTimes, 0.25), Percentile(programTimes, 0.75));
    std::printf("baseline median %.2f ms  (25th %.2f, 75th %.2f)\n", Percentile(baselineTimes, 0.5),
                Percentile(baselineTimes, 0.25), Percentile(baselineTimes, 0.75));
    std::printf("ratio    median %.3f  (25th %.3f, 75th %.3f)\n", Percentile(ratios, 0.5),
                Percentile(ratios, 0.25), Percentile(ratios, 0.75));
    return 0;
}

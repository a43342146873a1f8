// SPDX-License-Identifier: GPL-3.0-or-later
// Times two programs pair by pair: each round starts both, one after the other, alternating which
// goes first, and keeps the wall time and the peak resident memory of each whole process.
// Prints, for each, the medians, the median of the pairs' ratios and the ratios' quartiles.
//   run_pairs ROUNDS WARMUP PROGRAM BASELINE
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Runs the program to its end; returns its wall time in milliseconds, or a negative value when
// it could not start or did not exit with status 0, and sets kib to its peak resident memory.
double RunOnce(const char* program, double& kib) {
    char* const argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    kib = static_cast<double>(usage.ru_maxrss);
    return took.count();
}

// Nearest-rank percentile of a sorted, non-empty list.
double Percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank =
        static_cast<std::size_t>(std::lround(fraction * static_cast<double>(sorted.size() - 1)));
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
    double kib = 0;
    for (int i = 0; i < warmup; ++i) {
        if (RunOnce(program, kib) < 0 || RunOnce(baseline, kib) < 0) {
            std::fprintf(stderr, "a probe failed during the warm-up\n");
            return 1;
        }
    }
    std::vector<double> programTimes;
    std::vector<double> baselineTimes;
    std::vector<double> ratios;
    std::vector<double> programKib;
    std::vector<double> baselineKib;
    std::vector<double> kibRatios;
    for (int i = 0; i < rounds; ++i) {
        const bool programFirst = i % 2 == 0;
        double firstKib = 0;
        double secondKib = 0;
        const double first = RunOnce(programFirst ? program : baseline, firstKib);
        const double second = RunOnce(programFirst ? baseline : program, secondKib);
        if (first < 0 || second < 0) {
            std::fprintf(stderr, "a probe failed in round %d\n", i + 1);
            return 1;
        }
        const double p = programFirst ? first : second;
        const double b = programFirst ? second : first;
        const double pKib = programFirst ? firstKib : secondKib;
        const double bKib = programFirst ? secondKib : firstKib;
        programTimes.push_back(p);
        baselineTimes.push_back(b);
        ratios.push_back(p / b);
        programKib.push_back(pKib);
        baselineKib.push_back(bKib);
        kibRatios.push_back(pKib / bKib);
    }
    for (auto* list :
         {&programTimes, &baselineTimes, &ratios, &programKib, &baselineKib, &kibRatios})
        std::sort(list->begin(), list->end());
    // One line each: the medians of the program and of the baseline, the median of the pairs'
    // ratios and their quartiles.
    const auto print = [](const char* what, const std::vector<double>& ofProgram,
                          const std::vector<double>& ofBaseline, const std::vector<double>& ratio) {
        std::printf("%s program %.2f baseline %.2f ratio %.3f (%.3f-%.3f)\n", what,
                    Percentile(ofProgram, 0.5), Percentile(ofBaseline, 0.5), Percentile(ratio, 0.5),
                    Percentile(ratio, 0.25), Percentile(ratio, 0.75));
    };
    std::printf("rounds %d\n", rounds);
    print("time_ms", programTimes, baselineTimes, ratios);
    print("peak_rss_kib", programKib, baselineKib, kibRatios);
    return 0;
}

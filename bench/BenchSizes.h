#pragma once

// What the benches that time one routine at two sizes share: their command line [SMALL LARGE [ROUNDS]] and the
// median of the rounds.

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace vorlick::bench {

struct Sizes {
    int small;
    int large;
    int rounds;
};

// Reads [SMALL LARGE [ROUNDS]] after the program's name; exits with a usage line when they are not positive
// numbers.
inline Sizes sizesFromArguments(const QStringList& args, Sizes defaults) {
    if (args.size() != 1 && args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "usage: %s [SMALL LARGE [ROUNDS]]\n", qPrintable(args.value(0)));
        std::exit(2);
    }
    Sizes sizes = defaults;
    if (args.size() > 2) {
        sizes.small = args[1].toInt();
        sizes.large = args[2].toInt();
    }
    if (args.size() > 3)
        sizes.rounds = args[3].toInt();
    if (sizes.small < 1 || sizes.large < 1 || sizes.rounds < 1) {
        std::fprintf(stderr, "the sizes and the rounds must be positive numbers\n");
        std::exit(2);
    }
    return sizes;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Figures {
    double small; // median seconds
    double large;
    double ratio; // median of the rounds' large/small
};

// Times both sizes once a round, the sizes taking turns at going first so that neither always meets a cold cache
// or a warm one, and returns the medians; with `eachRound` set, prints a line for every round.
inline Figures timeRounds(const Sizes& sizes, const std::function<double(int size)>& secondsFor, bool eachRound) {
    std::vector<double> smallTimes, largeTimes, ratios;
    if (eachRound)
        std::printf("%-6s %12s %12s %8s\n", "round", "small s", "large s", "ratio");
    for (int round = 1; round <= sizes.rounds; ++round) {
        double smallSeconds, largeSeconds;
        if (round % 2) {
            smallSeconds = secondsFor(sizes.small);
            largeSeconds = secondsFor(sizes.large);
        } else {
            largeSeconds = secondsFor(sizes.large);
            smallSeconds = secondsFor(sizes.small);
        }
        smallTimes.push_back(smallSeconds);
        largeTimes.push_back(largeSeconds);
        ratios.push_back(largeSeconds / smallSeconds);
        if (eachRound)
            std::printf("%-6d %12.4f %12.4f %8.2f\n", round, smallSeconds, largeSeconds, largeSeconds / smallSeconds);
    }
    return {median(smallTimes), median(largeTimes), median(ratios)};
}

} // namespace vorlick::bench

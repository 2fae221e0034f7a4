#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Console output plus, at the end, each measured benchmark as a ratio of its
// baseline from the same run: "ratio <name> / <baseline> = x". A benchmark run
// with repetitions is taken at its median, which a busy machine disturbs less
// than the mean.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void addPair(std::string measured, std::string baseline)
    {
        pairs_.emplace_back(std::move(measured), std::move(baseline));
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    times_[run.run_name.str()] = run.GetAdjustedRealTime();
                    medians_.insert(run.run_name.str());
                }
            } else if (!medians_.count(run.benchmark_name())) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto &[measured, baseline] : pairs_) {
            const auto m = times_.find(measured), b = times_.find(baseline);
            if (m != times_.end() && b != times_.end() && b->second > 0)
                std::printf("ratio %s / %s = %.2f\n", measured.c_str(), baseline.c_str(),
                            m->second / b->second);
            else // a name that matches no run (filtered out, or misspelt)
                std::printf("ratio %s / %s: not measured\n", measured.c_str(), baseline.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> times_;
    std::set<std::string> medians_;
};

// main() for a benchmark executable whose pairs are given as {measured, baseline}.
inline int runWithRatios(int argc, char **argv, const std::vector<std::pair<std::string, std::string>> &pairs)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    for (const auto &[m, b] : pairs)
        reporter.addPair(m, b);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

/** The console reporter of Google Benchmark plus a closing table: each case's cost per frame (or per call),
    its ratios to the floor and to the design's limit measured in the same run, and the goals in figures. */
class FrameRatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override;

    /** Prints the table and the goals; call once all benchmarks have run. */
    void printSummary() const;

private:
    /** Nanoseconds per frame for benchmarks that count frames, else per call: the fastest repetition. */
    double fastest (const std::string& name) const;
    bool has (const std::string& name) const;

    std::map<std::string, std::vector<double>> costsByName;
    std::vector<std::string> names;
};

// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FrameRatioReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <tuple>

namespace
{
// Splits at every '/', keeping empty parts: "Editor/Repaint" gives {"Editor", "Repaint"}, a name
// with no slash gives itself alone, and "A/" gives {"A", ""}.
std::vector<std::string> split (const std::string& name)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;

    for (auto slash = name.find ('/'); slash != std::string::npos; slash = name.find ('/', start))
    {
        parts.push_back (name.substr (start, slash - start));
        start = slash + 1;
    }

    parts.push_back (name.substr (start));
    return parts;
}

// Rebuilds a name from its parts; {"Floor", "stereo", "512", "normal"} becomes
// "Floor/stereo/512/normal", matching how the floor cases are registered.
std::string join (const std::vector<std::string>& parts)
{
    std::string name;

    for (const auto& part : parts)
        name += (name.empty() ? "" : "/") + part;

    return name;
}

const char* verdict (bool met)
{
    return met ? "met" : "NOT met";
}

// Table order of modes and inputs; the strings must match the registered case names.
const std::vector<std::string> modeOrder { "Off", "ToMidSide", "FromMidSide", "ToSampleDelta", "FromSampleDelta.atRest", "FromSampleDelta.ramping" };
const std::vector<std::string> inputOrder { "normal", "silence", "denormal" };

// A name missing from the order gets order.size(), so it sorts after every listed one.
long indexIn (const std::vector<std::string>& order, const std::string& item)
{
    return (long) (std::find (order.begin(), order.end(), item) - order.begin());
}

/** Orders "Process/<mode>/<layout>/<frames>/<input>" by layout, frames, mode and input, in whatever order the runs came. */
bool comesBefore (const std::string& a, const std::string& b)
{
    const auto pa = split (a), pb = split (b);

    // Only five-part names are parsed; any other name is ordered as a plain string.
    if (pa.size() != 5 || pb.size() != 5)
        return a < b;

    const auto key = [] (const std::vector<std::string>& p)
    {
        // Stereo comes before mono, then frames compared as numbers so that 32 < 512 < 4096 (as
        // strings "4096" would come before "512"), then mode and input in the listed order.
        return std::make_tuple (p[2] == "stereo" ? 0 : 1, std::stol (p[3]), indexIn (modeOrder, p[1]), indexIn (inputOrder, p[4]));
    };

    return key (pa) < key (pb);
}
} // namespace

void FrameRatioReporter::ReportRuns (const std::vector<Run>& runs)
{
    // The console shows one line per case: its median, or the single run when there are no repetitions.
    std::vector<Run> shown;

    // With repetitions, only the median aggregate reaches the console, so mean and stddev lines
    // are dropped; without them, each single run is shown.
    for (const auto& run : runs)
        if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.repetitions <= 1)
            shown.push_back (run);

    if (! shown.empty())
        ConsoleReporter::ReportRuns (shown);

    for (const auto& run : runs)
    {
        // Errored runs (such as those ended by SkipWithError) and aggregates are not collected, so
        // the summary works only from real repetitions.
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;

        const auto name = run.run_name.str();
        const auto items = run.counters.find ("items_per_second");
        // Cases that call SetItemsProcessed get ns per frame: 2e8 items/s gives 1e9 / 2e8 = 5 ns.
        // Others get CPU seconds per iteration: 0.002 s over 4 iterations gives 500000 ns per
        // call.
        const double nanoseconds = items != run.counters.end() && items->second.value > 0.0
                                       ? 1e9 / items->second.value
                                       : 1e9 * run.cpu_accumulated_time / (double) run.iterations;

        // names keeps the order in which cases first arrived, which the map alone would lose by
        // sorting.
        if (costsByName.count (name) == 0)
            names.push_back (name);

        costsByName[name].push_back (nanoseconds);
    }
}

bool FrameRatioReporter::has (const std::string& name) const
{
    return costsByName.count (name) != 0;
}

// Returns NaN for an unknown name, so a missing floor, limit or normal case prints as nan in a
// ratio instead of stopping the summary.
double FrameRatioReporter::fastest (const std::string& name) const
{
    const auto found = costsByName.find (name);

    if (found == costsByName.end())
        return std::numeric_limits<double>::quiet_NaN();

    return *std::min_element (found->second.begin(), found->second.end());
}

void FrameRatioReporter::printSummary() const
{
    // Other work on the machine only ever adds time, so the fastest repetition is the steadiest figure.
    std::printf ("\nFastest repetition of each case. Processing: ns per frame, and the ratio to the floor (a pass that only\n"
                 "reads and writes each sample) and to the design's limit (the mode's arithmetic as a plain scalar loop).\n\n");
    std::printf ("%-52s %10s %9s %9s %11s %9s\n", "case", "ns/frame", "x floor", "x limit", "limit ns", "x normal");

    // Keyed by the frames text, so the map iterates in string order: "32", "4096", "512".
    std::map<std::string, std::pair<double, std::string>> worstSpreadByFrames;
    auto sorted = names;
    // stable_sort keeps the arrival order among names that compare equal.
    std::stable_sort (sorted.begin(), sorted.end(), comesBefore);

    for (const auto& name : sorted)
    {
        auto parts = split (name);

        if (parts.size() != 5 || parts[0] != "Process")
            continue;

        const double cost = fastest (name);
        // Floor cases carry no mode, so their name is built from layout, frames and input only.
        const auto floorName = join ({ "Floor", parts[2], parts[3], parts[4] });
        auto limitParts = parts;
        limitParts[0] = "Limit";
        const auto limitName = join (limitParts);
        auto normalParts = parts;
        // The normal-input case with the same mode, layout and frames; for a normal row the "x
        // normal" column is 1.
        normalParts[4] = "normal";
        const double normal = fastest (join (normalParts));

        std::printf ("%-52s %10.3f %9.2f %9.2f %11.3f %9.2f\n", name.c_str(), cost, cost / fastest (floorName),
                     cost / fastest (limitName), fastest (limitName), cost / normal);

        auto& worst = worstSpreadByFrames[parts[3]];

        // Compares magnitudes but stores the signed spread. For example, 11 ns against 10 ns gives
        // +0.1, printed as +10.0%. With >=, a later equal spread replaces an earlier one.
        if (parts[4] != "normal" && std::abs (cost / normal - 1.0) >= std::abs (worst.first))
            worst = { cost / normal - 1.0, name };
    }

    bool printedOthers = false;

    // The remaining kinds, such as Editor and State, are per-call costs, printed in µs in arrival
    // order.
    for (const auto& name : names)
    {
        const auto kind = split (name).front();

        if (kind == "Process" || kind == "Floor" || kind == "Limit" || kind == "Switch.faded" || kind == "Switch.instant")
            continue;

        if (! printedOthers)
            std::printf ("\n%-52s %12s\n", "case", "us per call");

        printedOthers = true;
        std::printf ("%-52s %12.3f\n", name.c_str(), fastest (name) / 1000.0);
    }

    std::printf ("\nGoals\n");

    const char* modes[] = { "Off", "ToMidSide", "FromMidSide", "ToSampleDelta", "FromSampleDelta.atRest", "FromSampleDelta.ramping" };
    bool allWithinLimit = true;
    int modesMeasured = 0;

    for (const auto* mode : modes)
    {
        const auto process = std::string ("Process/") + mode + "/stereo/512/normal";
        const auto limit = std::string ("Limit/") + mode + "/stereo/512/normal";

        // A mode counts toward the verdict only when both its process and limit cases ran.
        if (! has (process) || ! has (limit))
            continue;

        // From Sample Delta at rest has the tighter goal: its own arithmetic is nearly all of its cost.
        const double goal = std::string (mode) == "FromSampleDelta.atRest" ? 1.25 : 1.5;
        const double ratio = fastest (process) / fastest (limit);
        // A single mode over its goal turns the overall verdict to NOT met.
        allWithinLimit = allWithinLimit && ratio <= goal;
        ++modesMeasured;
        std::printf ("  %-40s %6.2f x the design's limit (goal %.2f)\n", mode, ratio, goal);
    }

    if (modesMeasured > 0)
        std::printf ("  every mode at 512-frame stereo within its goal against the limit: %s\n", verdict (allWithinLimit));

    // The same ratios over every layout, block size and input, for the worst of them.
    double worstRatio = 0.0;
    std::string worstName;

    for (const auto& name : names)
    {
        auto parts = split (name);

        if (parts.size() != 5 || parts[0] != "Process")
            continue;

        auto limitParts = parts;
        limitParts[0] = "Limit";
        // A missing limit makes the ratio NaN, and since NaN > worstRatio is false, such a case
        // never becomes the worst.
        const double ratio = fastest (name) / fastest (join (limitParts));

        if (ratio > worstRatio)
        {
            worstRatio = ratio;
            worstName = name;
        }
    }

    if (! worstName.empty())
        std::printf ("  worst case against its limit: %.2f (%s)\n", worstRatio, worstName.c_str());

    // Verdict: a spread within ±10% of normal-input cost is met.
    for (const auto& [frames, worst] : worstSpreadByFrames)
        if (! worst.second.empty())
            std::printf ("  silence and denormals against normal input, %s-frame blocks: worst %+.1f%% (%s) (goal 10%%): %s\n",
                         frames.c_str(), 100.0 * worst.first, worst.second.c_str(), verdict (std::abs (worst.first) <= 0.1));

    // A frame inside a switch's fade against the same frames switched at once.
    for (const auto& name : names)
    {
        auto parts = split (name);

        // Each faded switch case is paired with the instant case of the same switch pair, layout
        // and block size; parts[1] holds the pair's name.
        if (parts.empty() || parts[0] != "Switch.faded")
            continue;

        parts[0] = "Switch.instant";
        const auto instant = join (parts);

        if (! has (instant))
            continue;

        // For example, 6 ns faded against 2.5 ns instant gives 2.4, which meets the goal of 3.
        const double ratio = fastest (name) / fastest (instant);
        std::printf ("  a frame inside a fade, %s: %.2f ns, %.2f x the %.2f ns of the frame switched at once (goal 3): %s\n", parts[1].c_str(),
                     fastest (name), ratio, fastest (instant), verdict (ratio <= 3.0));
    }

    // Costs are in ns, so the 1e6 ns threshold is 1000 µs.
    if (has ("Editor/Repaint"))
        std::printf ("  one editor repaint: %.1f us (goal well under 1000): %s\n", fastest ("Editor/Repaint") / 1000.0,
                     verdict (fastest ("Editor/Repaint") < 1e6));

    // 1e5 ns is 100 µs.
    for (const auto* state : { "State/Get", "State/Set" })
        if (has (state))
            std::printf ("  %s: %.1f us (goal well under 100): %s\n", state, fastest (state) / 1000.0, verdict (fastest (state) < 1e5));
}

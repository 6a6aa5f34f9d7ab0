#include "FrameRatioReporter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{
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
} // namespace

void FrameRatioReporter::ReportRuns (const std::vector<Run>& runs)
{
    // The console shows one line per case: its median, or the single run when there are no repetitions.
    std::vector<Run> shown;

    for (const auto& run : runs)
        if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.repetitions <= 1)
            shown.push_back (run);

    if (! shown.empty())
        ConsoleReporter::ReportRuns (shown);

    for (const auto& run : runs)
    {
        if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0)
            continue;

        const auto name = run.run_name.str();
        const auto items = run.counters.find ("items_per_second");
        const double nanoseconds = items != run.counters.end() && items->second.value > 0.0
                                       ? 1e9 / items->second.value
                                       : 1e9 * run.cpu_accumulated_time / (double) run.iterations;

        if (costsByName.count (name) == 0)
            names.push_back (name);

        costsByName[name].push_back (nanoseconds);
    }
}

bool FrameRatioReporter::has (const std::string& name) const
{
    return costsByName.count (name) != 0;
}

double FrameRatioReporter::median (const std::string& name) const
{
    const auto found = costsByName.find (name);

    if (found == costsByName.end())
        return std::numeric_limits<double>::quiet_NaN();

    auto costs = found->second;
    std::sort (costs.begin(), costs.end());
    const auto middle = costs.size() / 2;
    return costs.size() % 2 != 0 ? costs[middle] : 0.5 * (costs[middle - 1] + costs[middle]);
}

void FrameRatioReporter::printSummary() const
{
    std::printf ("\nMedian of the repetitions of each case. Processing: ns per frame, and the ratio to the floor (a pass that only\n"
                 "reads and writes each sample) and to the design's limit (the mode's arithmetic as a plain scalar loop).\n\n");
    std::printf ("%-52s %10s %9s %9s %11s %9s\n", "case", "ns/frame", "x floor", "x limit", "limit ns", "x normal");

    double worstInputSpread = 0.0;
    std::string worstInputCase;

    for (const auto& name : names)
    {
        auto parts = split (name);

        if (parts.size() != 5 || parts[0] != "Process")
            continue;

        const double cost = median (name);
        const auto floorName = join ({ "Floor", parts[2], parts[3], parts[4] });
        auto limitParts = parts;
        limitParts[0] = "Limit";
        const auto limitName = join (limitParts);
        auto normalParts = parts;
        normalParts[4] = "normal";
        const double normal = median (join (normalParts));

        std::printf ("%-52s %10.3f %9.2f %9.2f %11.3f %9.2f\n", name.c_str(), cost, cost / median (floorName),
                     cost / median (limitName), median (limitName), cost / normal);

        if (parts[4] != "normal" && std::abs (cost / normal - 1.0) > worstInputSpread)
        {
            worstInputSpread = std::abs (cost / normal - 1.0);
            worstInputCase = name;
        }
    }

    bool printedOthers = false;

    for (const auto& name : names)
    {
        const auto kind = split (name).front();

        if (kind == "Process" || kind == "Floor" || kind == "Limit")
            continue;

        if (! printedOthers)
            std::printf ("\n%-52s %12s\n", "case", "us per call");

        printedOthers = true;
        std::printf ("%-52s %12.3f\n", name.c_str(), median (name) / 1000.0);
    }

    std::printf ("\nGoals\n");

    const char* modes[] = { "Off", "ToMidSide", "FromMidSide", "ToSampleDelta", "FromSampleDelta.atRest", "FromSampleDelta.ramping" };
    bool allWithinLimit = true;
    int modesMeasured = 0;

    for (const auto* mode : modes)
    {
        const auto process = std::string ("Process/") + mode + "/stereo/512/normal";
        const auto limit = std::string ("Limit/") + mode + "/stereo/512/normal";

        if (! has (process) || ! has (limit))
            continue;

        const double ratio = median (process) / median (limit);
        allWithinLimit = allWithinLimit && ratio <= 1.5;
        ++modesMeasured;
        std::printf ("  %-40s %6.2f x the design's limit (goal 1.5)\n", mode, ratio);
    }

    if (modesMeasured > 0)
        std::printf ("  every mode at 512-frame stereo within 1.5x of the limit: %s\n", verdict (allWithinLimit));

    const auto atRest = std::string ("Process/FromSampleDelta.atRest/stereo/512/normal");
    const auto midSide = std::string ("Process/ToMidSide/stereo/512/normal");

    if (has (atRest) && has (midSide))
    {
        const double ratio = median (atRest) / median (midSide);
        std::printf ("  From Sample Delta at rest / To Mid-Side: %.2f (goal 2): %s\n", ratio, verdict (ratio <= 2.0));
    }

    if (! worstInputCase.empty())
        std::printf ("  silence and denormals against normal input: worst %+.1f%% (%s) (goal 10%%): %s\n",
                     100.0 * (median (worstInputCase) / median (split (worstInputCase)[0] + "/" + split (worstInputCase)[1] + "/" + split (worstInputCase)[2] + "/" + split (worstInputCase)[3] + "/normal") - 1.0),
                     worstInputCase.c_str(), verdict (worstInputSpread <= 0.1));

    if (has ("Editor/Repaint"))
        std::printf ("  one editor repaint: %.1f us (goal well under 1000): %s\n", median ("Editor/Repaint") / 1000.0,
                     verdict (median ("Editor/Repaint") < 1e6));

    for (const auto* state : { "State/Get", "State/Set" })
        if (has (state))
            std::printf ("  %s: %.1f us (goal well under 100): %s\n", state, median (state) / 1000.0, verdict (median (state) < 1e5));
}

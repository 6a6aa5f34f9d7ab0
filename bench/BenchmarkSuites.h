#pragma once

/** The benchmark groups of this program; each registers its cases with Google Benchmark. */
void registerProcessBenchmarks();
void registerStateBenchmarks();
void registerEditorBenchmarks();
void registerFadeBenchmarks();

// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

/** The benchmark groups of this program; each registers its cases with Google Benchmark. */
void registerProcessBenchmarks();
void registerStateBenchmarks();
void registerEditorBenchmarks();
void registerFadeBenchmarks();

#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Quorvel
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what the benchmarks need beyond the test run's packages: the other LV2 plug-ins that the
# side-by-side comparisons load (x42's stereo routing with its no-op and mid/side settings, swh's and
# mda's mid/side plug-ins, Calf's stereo tools), lilv's headers for the run()-timing host, and perf
# for the profile of the LV2 run. Google Benchmark and lv2bench come with the test run's list.
set -euo pipefail

"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/scripts/install-deps.sh" \
    x42-plugins swh-lv2 mda-lv2 calf-plugins liblilv-dev linux-perf

#!/usr/bin/env bash
# Installs what the benchmarks need beyond the test run's packages: the other LV2 plug-ins that the
# side-by-side comparison loads (Google Benchmark and lv2bench come with the test run's list).
set -euo pipefail

"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/scripts/install-deps.sh" x42-plugins swh-lv2 mda-lv2 calf-plugins

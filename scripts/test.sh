#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test. Fails when any test fails or none ran.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# The unit tests and the tests that load the built plug-ins, in Release as users get it.
# The editor tests need an X display, so ctest runs inside a virtual one.
release="$root/build/test-release"
cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build "$release" --parallel "$jobs"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$release" --no-tests=error --output-on-failure --parallel "$jobs"

echo "All tests passed."

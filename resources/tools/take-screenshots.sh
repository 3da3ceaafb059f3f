#!/usr/bin/env bash
# Photographs the splash at a few frames, the About box and the hidden window, headless, into build/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build >/dev/null
cmake --build build -j8 --target vorlick_screenshots
build/resources/tools/vorlick_screenshots build/screenshots
ls build/screenshots

#!/usr/bin/env bash
# Regenerates the pictures of the splash, About and hidden windows, the toolbar pictures and animation frames of the
# site windows, the pictures of their batch tree and schedule list, and the start-up sound; commit the results.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build >/dev/null
cmake --build build -j6 --target vorlick_draw_pictures vorlick_draw_site_pictures
build/resources/tools/vorlick_draw_pictures resources/windows
build/resources/tools/vorlick_draw_site_pictures resources/beside/images resources/sites
/usr/bin/python3 resources/tools/make_vor_wav.py resources/beside/Vor.wav

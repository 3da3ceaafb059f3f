#!/usr/bin/env bash
# Sets up and builds Vorlick, then starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
exec build/vorlick

#!/usr/bin/env bash
# Installs what is needed, builds the game and starts it. Extra arguments go
# to the game (for example --headless --frames 120).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)" --target gildworks
exec ./build/gildworks "$@"

#!/usr/bin/env bash
# Installs what is missing, builds a release build, lays out the application
# folder beside the build and starts the program.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh run
BUILD_DIR=build/release
APP_DIR=build/app
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DTESSARA_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
./scripts/layout-app.sh "$BUILD_DIR" "$APP_DIR"
exec "$APP_DIR/Tessara" "$@"

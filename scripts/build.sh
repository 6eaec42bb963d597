#!/usr/bin/env bash
# Configures and builds the project into $BUILD_DIR.
set -euo pipefail
source "$(dirname "$0")/common.sh"
export CCACHE_BASEDIR=$ROOT
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_NOHASHDIR=1
if [[ ! -f $BUILD_DIR/build.ninja ]]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE"
fi
cmake --build "$BUILD_DIR" -j"${VALTRINO_JOBS:-$(nproc)}"

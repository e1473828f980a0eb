#!/usr/bin/env bash
# Lays out the application folder from a build: the executables, the
# folders the program writes to, the pictures, and the two databases on the
# first run only (an existing database is never overwritten).
set -euo pipefail
BUILD_DIR=$1
APP_DIR=$2
ROOT=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$APP_DIR"/{FormIni,ExpExcel,Image}
# The databases' folder is for the owner and the share's group only.
[[ -d "$APP_DIR/DBS" ]] || mkdir -m 0770 "$APP_DIR/DBS"
for exe in Tessara Nimbrel.exe Brisvel.EXE; do
  if [[ -f "$BUILD_DIR/src/programs/$exe" ]]; then
    install -m 0755 "$BUILD_DIR/src/programs/$exe" "$APP_DIR/$exe"
  fi
done
for img in "$ROOT"/resources/Image/*; do
  [[ -e "$img" ]] || continue
  name=$(basename "$img")
  [[ -e "$APP_DIR/Image/$name" ]] || cp "$img" "$APP_DIR/Image/$name"
done

INITDB="$BUILD_DIR/src/programs/tessara-initdb"
if [[ ! -e "$APP_DIR/DBS/dbMain.db" ]]; then
  "$INITDB" main "$ROOT/db/schema.sql" "$APP_DIR/DBS/dbMain.db"
fi
if [[ ! -e "$APP_DIR/DBS/dbPost.db" && -f "$ROOT/db/post_schema.sql" ]]; then
  "$INITDB" post "$ROOT/db/post_schema.sql" "$APP_DIR/DBS/dbPost.db"
fi

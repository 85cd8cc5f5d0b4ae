#!/bin/sh
# Writes the golden files of end-to-end cases from what the programs do now:
#   tests/bless_cli_case.sh BUILD_BIN_DIR tests/data/cli/NAME.sh ...
# Read every file it writes before committing it: a golden file is a claim.
bin_dir=$1
shift
cd "$(dirname "$0")/data" || exit 1
PATH=$bin_dir:$PATH
export PATH
for case_file in "$@"; do
    rel=cli/$(basename "$case_file")
    base=${rel%.sh}
    sh "$rel" >"$base.stdout" 2>"$base.stderr"
    status=$?
    [ -s "$base.stderr" ] || rm -f "$base.stderr"
    if [ "$status" = 0 ]; then rm -f "$base.status"; else echo "$status" >"$base.status"; fi
done

#!/bin/bash
# Submits a study in M parts to Slurm and the join after it:
#   submit.sh DIR M [MATGEN ARGUMENTS...]
# The join runs only when every task of the array succeeded (afterok); its
# report (the matrices of each part, the total) is DIR/join.log.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: submit.sh DIR M [MATGEN ARGUMENTS...]" >&2
    exit 2
fi
mkdir -p "$1"
dir=$(cd "$1" && pwd) # the jobs start in this script's directory
m=$2
shift 2
cd "$(dirname "$0")"
array=$(sbatch --parsable --array=0-$((m - 1)) --output="$dir/task.%a.log" study.sbatch "$dir" "$@")
sbatch --parsable --dependency=afterok:"${array%%;*}" --output="$dir/join.log" \
    --job-name=matgen-join join.sh "$dir" "$m"

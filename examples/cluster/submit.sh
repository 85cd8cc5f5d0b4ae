#!/bin/bash
# Submits a study in M parts to Slurm and the join after it:
#   submit.sh DIR M [MATGEN ARGUMENTS...]
# The axioms and options are tried first on two elements (matgen -c ... -s 2),
# so that a typo fails here, before anything is submitted. The tasks run in
# DIR and write their logs there (DIR/task.K.log); the join runs only when
# every task of the array succeeded (afterok), and its report (the matrices
# of each part, the total) is DIR/join.log. Prints the two job ids and a
# command that waits for the join and shows its report.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: submit.sh DIR M [MATGEN ARGUMENTS...]" >&2
    exit 2
fi
m=$2
case $m in
'' | *[!0-9]* | 0)
    echo "submit.sh: M must be a number of tasks from 1" >&2
    exit 2
    ;;
esac
if ! matgen -q -c "${@:3}" -s 2 > /dev/null; then
    echo "submit.sh: matgen refuses these arguments (above); nothing was submitted" >&2
    exit 1
fi
mkdir -p "$1"
dir=$(cd "$1" && pwd)
shift 2
# sbatch runs from the directory of these scripts (the tasks find part.sh
# there), but every job works and logs in DIR.
cd "$(dirname "$0")"
array=$(sbatch --parsable --chdir="$dir" --array=0-$((m - 1)) --output="$dir/task.%a.log" \
    study.sbatch "$dir" "$@")
array=${array%%;*}
join=$(sbatch --parsable --chdir="$dir" --dependency=afterok:"$array" --output="$dir/join.log" \
    --job-name=matgen-join join.sh "$dir" "$m")
join=${join%%;*}
echo "array job $array: $m tasks, logs in $dir/task.K.log"
echo "join job $join: after every task has succeeded, report in $dir/join.log"
echo "to wait for it: while squeue -h -j $join 2> /dev/null | grep -q .; do sleep 10; done; cat $dir/join.log"

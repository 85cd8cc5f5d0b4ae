#!/bin/bash
# A study in M parts as a Slurm job array, one part a task:
#   sbatch --array=0-63 study.sbatch DIR [MATGEN ARGUMENTS...]
# (M = 64 here: the number of tasks in the array). Submit it from the
# directory that holds part.sh. Task K writes its stream to DIR/part.K, first
# under another name and renamed when the part is whole, so a task that
# fails or is cut off leaves no part; join.sh DIR M joins them after the
# array (submit.sh runs it as a job that waits for the array). Give sbatch
# --chdir=DIR and --output=DIR/task.%a.log, as submit.sh does, so that the
# logs land in the run's directory rather than beside these scripts.
#SBATCH --job-name=matgen-study
#SBATCH --cpus-per-task=1
set -euo pipefail
if [ $# -lt 1 ] || [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
    echo "usage: sbatch --array=0-M-1 study.sbatch DIR [MATGEN ARGUMENTS...]" >&2
    exit 2
fi
dir=$1
shift
k=$SLURM_ARRAY_TASK_ID
m=${SLURM_ARRAY_TASK_COUNT:-$((SLURM_ARRAY_TASK_MAX + 1))}
export THREADS=${SLURM_CPUS_PER_TASK:-1}
mkdir -p "$dir"
rm -f "$dir/part.$k" # an earlier run's, which a failure now must not leave
"$SLURM_SUBMIT_DIR/part.sh" "$k" "$m" "$@" > "$dir/part.$k.running"
mv "$dir/part.$k.running" "$dir/part.$k"

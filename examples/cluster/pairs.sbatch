#!/bin/bash
# The homomorphism pairs of a large file as a Slurm job array:
#   sbatch --array=0-63 pairs.sbatch FILE DIR
# Task K writes the pairs whose outer matrix is K modulo M (homomorphic -e -r
# K/M, M the number of tasks; -e ends a whole part with "# complete: P
# pairs") to DIR/pairs.K, renamed from another name
# when the task is done. PROGRAM (default homomorphic) may be nonconst.
# pairs_join.sh DIR M merges them into the order of one run. Give sbatch
# --chdir=DIR and --output=DIR/pairs.%a.log to keep the logs in DIR.
#SBATCH --job-name=pairs
#SBATCH --cpus-per-task=1
set -euo pipefail
if [ $# -ne 2 ] || [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
    echo "usage: sbatch --array=0-M-1 pairs.sbatch FILE DIR" >&2
    exit 2
fi
file=$1
dir=$2
k=$SLURM_ARRAY_TASK_ID
m=${SLURM_ARRAY_TASK_COUNT:-$((SLURM_ARRAY_TASK_MAX + 1))}
program=${PROGRAM:-homomorphic}
case $program in
homomorphic | nonconst) ;;
*)
    echo "PROGRAM must be homomorphic or nonconst" >&2
    exit 2
    ;;
esac
mkdir -p "$dir"
rm -f "$dir/pairs.$k" # an earlier run's, which a failure now must not leave
"$program" -q -e -j "${SLURM_CPUS_PER_TASK:-1}" -r "$k/$m" "$file" > "$dir/pairs.$k.running"
mv "$dir/pairs.$k.running" "$dir/pairs.$k"

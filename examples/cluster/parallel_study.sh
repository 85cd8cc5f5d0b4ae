#!/bin/bash
# A study in M parts on GNU parallel:
#   parallel_study.sh [-S HOSTS] DIR M [MATGEN ARGUMENTS...]
# runs part.sh K M ARGUMENTS for K = 0 ... M-1 with parallel's -S HOSTS
# ("4/:" is this machine with 4 job slots, the default ":" one slot a core;
# "8/node1,8/node2" two ssh hosts with 8 each). Each part's stream comes
# back to DIR/part.K on this machine, its standard error to DIR/part.K.err,
# its run time to DIR/joblog; then join.sh joins them into DIR/study.txt.
# A part that fails stops the run, and nothing is joined.
# The suite must be on the PATH of every host; part.sh is sent along. The
# arguments are quoted for the remote shells by parallel (-q), so axioms
# travel as they were given; a formula file (-f) must be readable at the
# same path on every host.
set -euo pipefail
hosts=:
if [ "${1:-}" = -S ]; then
    hosts=$2
    shift 2
fi
if [ $# -lt 2 ]; then
    echo "usage: parallel_study.sh [-S HOSTS] DIR M [MATGEN ARGUMENTS...]" >&2
    exit 2
fi
mkdir -p "$1"
dir=$(cd "$1" && pwd)
m=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
# The parts of an earlier run in DIR would be joined as if they were this
# run's.
rm -f "$dir"/part.* "$dir/study.txt" "$dir/joblog"
# part.sh goes to the ssh hosts (":" is this machine, which has it).
send=()
IFS=, read -r -a logins <<< "$hosts"
for login in "${logins[@]}"; do
    [ "${login#*/}" = : ] || send=(--basefile part.sh)
done
# A part that fails stops the run: its status is parallel's.
seq 0 $((m - 1)) | parallel -S "$hosts" --halt now,fail=1 --joblog "$dir/joblog" \
    "${send[@]}" --results "$dir/part.{}" -q ./part.sh {} "$m" "$@" > /dev/null
"$here/join.sh" "$dir" "$m"

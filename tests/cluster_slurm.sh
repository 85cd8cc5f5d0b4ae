#!/bin/bash
# The cluster scripts on a real Slurm: munged, slurmctld and slurmd started
# here on one node (this machine, its cores) with a configuration written to
# a temporary directory; the study submitted as a job array with sbatch
# --wait and joined, then a pair run over a file as a job array and merged,
# each compared with the one-machine run; the daemons stopped by their
# process ids. A daemon that does not start fails the test with its log.
# Skipped (77) without Slurm and munge, unless REQUIRE_ENGINES is set.
#   tests/cluster_slurm.sh BUILD_BIN_DIR SOURCE_DIR
set -euo pipefail
bin_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
for tool in munged slurmctld slurmd sbatch sinfo; do
    if ! command -v "$tool" > /dev/null 2>&1 && [ ! -x "/usr/sbin/$tool" ]; then
        echo "$tool not found"
        [ -n "${REQUIRE_ENGINES:-}" ] && exit 1
        exit 77
    fi
done
PATH=$bin_dir:$PATH:/usr/sbin
export PATH
tmp=$(mktemp -d)
chmod 755 "$tmp"
pids=()
stop() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
    rm -rf "$tmp"
}
trap stop EXIT
logs() {
    for log in "$tmp"/*.log "$tmp"/munge/*.log; do
        [ -f "$log" ] || continue
        echo "== $log"
        tail -n 40 "$log"
    done
}
fail() {
    echo "$*"
    logs
    exit 1
}

# Two free ports next to each other, away from Slurm's own 6817 and 6818.
listening() { # the ports in LISTEN state, in hex
    awk 'NR > 1 && $4 == "0A" { split($2, a, ":"); print a[2] }' /proc/net/tcp /proc/net/tcp6 2> /dev/null
}
used=$(listening)
port=$((20000 + ($$ % 20000) * 2))
while grep -qix "$(printf '%04X' "$port")" <<< "$used" || grep -qix "$(printf '%04X' $((port + 1)))" <<< "$used"; do
    port=$((port + 2))
done

user=$(id -un)
node=$(hostname -s)
mkdir -p "$tmp/munge" "$tmp/state" "$tmp/spool"
chmod 700 "$tmp/munge"
dd if=/dev/urandom of="$tmp/munge/munge.key" bs=1024 count=1 2> /dev/null
chmod 400 "$tmp/munge/munge.key"
munged --foreground --force --key-file="$tmp/munge/munge.key" --socket="$tmp/munge/socket" \
    --pid-file="$tmp/munge/munged.pid" --seed-file="$tmp/munge/seed" \
    --log-file="$tmp/munge/munged.log" 2>> "$tmp/munge/munged.log" &
pids+=($!)
for _ in $(seq 50); do [ -S "$tmp/munge/socket" ] && break; sleep 0.1; done
[ -S "$tmp/munge/socket" ] || fail "munged did not start"

cat > "$tmp/slurm.conf" << CONF
ClusterName=suitetest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
AuthInfo=socket=$tmp/munge/socket
CredType=cred/munge
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/backfill
MpiDefault=none
ReturnToService=2
NodeName=$node NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=suitetest Nodes=ALL Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$tmp/slurm.conf
slurmctld -D -c -f "$SLURM_CONF" > "$tmp/slurmctld.out.log" 2>&1 &
pids+=($!)
slurmd -D -N "$node" -f "$SLURM_CONF" > "$tmp/slurmd.out.log" 2>&1 &
pids+=($!)
state=
for _ in $(seq 150); do
    state=$(sinfo -h -n "$node" -o %T 2> /dev/null || true)
    [ "$state" = idle ] && break
    sleep 0.2
done
[ "$state" = idle ] || fail "the node did not come up (state '$state')"
echo "one node of $(nproc) cores up"

cluster=$source_dir/examples/cluster
family=(-s 2-5 -R -O 'p o q -> q o p' '(p o q) o r -> p o (q o r)' 'p o (q o r) -> (p o q) o r')
matrices() { matconv --to json "$1" | sed 's/"number":[0-9]*,//' | LC_ALL=C sort; }

# The study as an array of 8 tasks, then the join.
matgen -q "${family[@]}" | kernsel | seedsel > "$tmp/one.txt"
cd "$cluster"
timeout 300 sbatch --wait --quiet --array=0-7 --output="$tmp/task.%a.log" study.sbatch "$tmp/study" \
    "${family[@]}" || fail "the study's array failed"
./join.sh "$tmp/study" 8 | tee "$tmp/report"
want=$(matcat -c "$tmp/one.txt")
grep -qx "Total: $want matrices in $tmp/study/study.txt" "$tmp/report" || fail "another total"
cmp <(matrices "$tmp/one.txt") <(matrices "$tmp/study/study.txt") || fail "other matrices"
echo "8 tasks: the $want matrices of one run"

# The join after the array, submitted by submit.sh, waited for.
./submit.sh "$tmp/submitted" 4 "${family[@]}" > "$tmp/submit.out" || fail "submit.sh failed"
cat "$tmp/submit.out"
join_job=$(sed -n 's/^join job \([0-9]*\):.*/\1/p' "$tmp/submit.out")
[ -n "$join_job" ] || fail "submit.sh named no join job"
for _ in $(seq 300); do
    [ -z "$(squeue -h -j "$join_job" 2> /dev/null)" ] && break
    sleep 0.2
done
grep -qx "Total: $want matrices in $tmp/submitted/study.txt" "$tmp/submitted/join.log" ||
    fail "submit.sh: no join"
cmp <(matrices "$tmp/one.txt") <(matrices "$tmp/submitted/study.txt") || fail "other matrices"
echo "submit.sh, 4 tasks and the join after them: the $want matrices"
[ -f "$tmp/submitted/task.0.log" ] || fail "submit.sh: the tasks' logs are not in the run's directory"
ls "$cluster" | grep -q '^slurm-' && fail "a log was written into the source tree"

# A typo in the axioms fails at once, before anything is submitted.
before=$(squeue -h 2> /dev/null | wc -l)
if ./submit.sh "$tmp/typo" 4 -s 2-3 'p ->' > "$tmp/typo.out" 2>&1; then
    fail "submit.sh took a bad axiom"
fi
grep -q "nothing was submitted" "$tmp/typo.out" || fail "submit.sh: $(cat "$tmp/typo.out")"
[ "$(squeue -h 2> /dev/null | wc -l)" = "$before" ] && [ ! -e "$tmp/typo" ] ||
    fail "submit.sh submitted a study with a bad axiom"
echo "a bad axiom: submit.sh refuses it before submitting"

# A task that fails leaves no part, and the join refuses.
if timeout 300 sbatch --wait --quiet --array=0-3 --output="$tmp/bad.%a.log" study.sbatch "$tmp/bad" \
    -s 2-3 'p ->' 2> /dev/null; then
    fail "an array with a bad axiom succeeded"
fi
if ./join.sh "$tmp/bad" 4 > /dev/null 2>&1 || [ -e "$tmp/bad/study.txt" ]; then
    fail "the parts of a failed array were joined"
fi
echo "a bad axiom: the array fails, nothing joined"

# The pairs of a file as an array of 4 tasks, merged by sorting.
streamgen -s 10 -z 2-6 -m 150 -f 1000010 > "$tmp/file.txt"
homomorphic -q -j 1 "$tmp/file.txt" > "$tmp/pairs.one"
timeout 300 sbatch --wait --quiet --array=0-3 --output="$tmp/pairs.%a.log" pairs.sbatch "$tmp/file.txt" \
    "$tmp/pairs" || fail "the pair array failed"
./pairs_join.sh "$tmp/pairs" 4
cmp "$tmp/pairs/pairs.txt" "$tmp/pairs.one" || fail "the merged pairs differ from one run"
echo "4 tasks of homomorphic -r: the $(wc -l < "$tmp/pairs.one") pairs of one run, in its order"

# Parts that each hold millions of matrices (five elements, the top
# designated, -O and p -> p): on threads, a part that has found a megabyte
# waits for its turn and then writes as it finds, so the run's memory stays
# within a window of that (it grew by 100 MB in these 30 MB when every part
# was held whole), and the bytes are those of one thread. Only the first
# 30 MB are read; the run is stopped while it waits on the full pipe.
# Units of millions of parts (six elements, p -> p alone, cut for -r) are
# cut a few thousand parts at a time: memory grew by 200 MB in two seconds
# when a unit's parts were all found at once.
# Under AddressSanitizer freed memory waits in a quarantine (256 MB by
# default) that counts in the peak as if it were held: a small one here, so
# that the peak is what the run holds.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=1"
export ASAN_OPTIONS
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/f"
first() { # threads: the digest of the first 30 MB to $dir/sum.THREADS, the peak memory in KiB
    matgen -s 5 -O -d top -q -j "$1" 'p -> p' >"$dir/f" &
    pid=$!
    exec 3<"$dir/f"
    head -c 30000000 <&3 | cksum >"$dir/sum.$1"
    sed -n 's/^VmHWM:[^0-9]*\([0-9]*\).*/\1/p' "/proc/$pid/status"
    exec 3<&-
    wait "$pid"
}
one=$(first 1)
four=$(first 4)
cmp -s "$dir/sum.1" "$dir/sum.4" && echo "the same bytes on 1 and 4 threads"
if [ "$four" -lt $((one + 49152)) ]; then
    echo "4 threads hold less than 48 MiB more than one"
else
    echo "4 threads hold $four KiB, one $one KiB"
fi
matgen -s 6 -r 0/64 -q -c 'p -> p' >/dev/null 2>&1 &
pid=$!
sleep 2
peak=$(sed -n 's/^VmHWM:[^0-9]*\([0-9]*\).*/\1/p' "/proc/$pid/status")
kill "$pid"
wait "$pid" 2>/dev/null # "Terminated"
if [ "$peak" -lt 32768 ]; then
    echo "a unit of millions of parts holds less than 32 MiB"
else
    echo "a unit of millions of parts holds $peak KiB"
fi

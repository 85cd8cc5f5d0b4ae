# Memory grows with what is found, not with the units searched: under
# -N reversing one order of ten elements has millions of negations, each a
# unit that finds nothing here. With threads, the units of an item were all
# held until its turn: 1.4 GB for this run. Under a limit of 400 MB it must
# finish. (A sanitizer's build reserves more address space than any limit.)
limit=400000
grep -q -e __asan_init -e __tsan_init "$(command -v matgen)" && limit=unlimited
( ulimit -v $limit
  matgen -q -c -j 4 -s 10 -o distributive -N reversing -I right -d top '~~p = p' 2>&1 | tail -n 1 )

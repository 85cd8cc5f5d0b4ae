#!/bin/sh
# The floors of the suite: matrixlib/ includes only itself, algebra/ only
# itself and matrixlib/, and no installed program links the tests' oracles or
# the benchmarks' baselines.
#   tests/floors.sh SOURCE_DIR
root=$1
failures=0
# Every quoted include of a file under DIR must name a header found in one of
# the allowed folders.
check_floor() { # dir allowed...
    dir=$1
    shift
    for file in $(find "$root/$dir" -name '*.cpp' -o -name '*.h'); do
        for header in $(sed -n 's/^#include "\(.*\)"/\1/p' "$file"); do
            found=""
            for allowed in "$@"; do
                [ -n "$(find "$root/$allowed" -name "$(basename "$header")" | head -n 1)" ] && found=yes
            done
            if [ -z "$found" ]; then
                echo "${file#"$root"/} includes $header from above its floor"
                failures=$((failures + 1))
            fi
        done
    done
}
check_floor matrixlib matrixlib
check_floor algebra matrixlib algebra
# The targets of the installed programs and their libraries.
for cmake in "$root/programs/CMakeLists.txt" "$root/homsearch/CMakeLists.txt" \
    "$root/algebra/CMakeLists.txt" "$root/matrixlib/CMakeLists.txt"; do
    if grep -n 'target_link_libraries.*\b\(oracles\|streamgen\|GTest\|benchmark\)' "$cmake"; then
        echo "${cmake#"$root"/} links code of the tests or benchmarks"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "every floor includes only itself and the floors below it"
[ "$failures" -eq 0 ]

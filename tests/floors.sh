#!/bin/sh
# The floors of the suite. Every quoted include in production code names the
# folder of its header ("reader/RM_input.h", "algebra/closure.h"), and a
# folder may include only itself and the folders below it:
#   inside matrixlib/: record and parallel at the bottom, reader and output
#   over them, drivers over those, cli at the top;
#   algebra over matrixlib; formula and convert over matrixlib; producer over
#   algebra and formula; homsearch over algebra; programs over everything;
#   python (the Python module) over algebra, formula and convert.
# A header under X/internal/ serves folder X alone. No installed program
# links the tests' oracles or the benchmarks' baselines.
#   tests/floors.sh SOURCE_DIR
root=$1
failures=0
lib="record parallel reader output drivers cli"
# The folders each folder may include, itself first.
allowed() {
    case $1 in
    matrixlib/record) echo record ;;
    matrixlib/parallel) echo parallel ;;
    matrixlib/reader) echo reader record parallel ;;
    matrixlib/output) echo output record ;;
    matrixlib/drivers) echo drivers reader output record parallel ;;
    matrixlib/cli) echo cli $lib ;;
    algebra) echo algebra $lib ;;
    formula) echo formula $lib ;;
    convert) echo convert $lib ;;
    producer) echo producer algebra formula $lib ;;
    homsearch) echo homsearch algebra $lib ;;
    programs) echo programs producer convert homsearch algebra formula $lib ;;
    python) echo python convert algebra formula $lib ;;
    esac
}
for dir in matrixlib/record matrixlib/parallel matrixlib/reader matrixlib/output \
    matrixlib/drivers matrixlib/cli algebra formula convert producer homsearch programs python; do
    ok=$(allowed "$dir")
    own=${dir#matrixlib/}
    for file in $(find "$root/$dir" -name '*.cpp' -o -name '*.h'); do
        for header in $(sed -n 's/^#include "\(.*\)"/\1/p' "$file"); do
            folder=${header%%/*}
            shown=${file#"$root"/}
            if [ "$folder" = "$header" ]; then
                echo "$shown includes $header without its folder"
                failures=$((failures + 1))
                continue
            fi
            case " $ok " in
            *" $folder "*) ;;
            *)
                echo "$shown includes $header from above its floor"
                failures=$((failures + 1))
                continue
                ;;
            esac
            case $header in
            */internal/*)
                if [ "$folder" != "$own" ]; then
                    echo "$shown includes $header, which serves $folder/ alone"
                    failures=$((failures + 1))
                fi
                ;;
            esac
            if [ ! -f "$root/matrixlib/$header" ] && [ ! -f "$root/$header" ]; then
                echo "$shown includes $header, which is not there"
                failures=$((failures + 1))
            fi
        done
    done
done
# The header flags are read and written by name (FLAG_NEG, has_neg, set_flag):
# only the record itself knows their places.
for file in $(find "$root/matrixlib" "$root/algebra" "$root/formula" "$root/convert" \
    "$root/producer" "$root/homsearch" "$root/programs" -name '*.cpp' -o -name '*.h'); do
    [ "${file#"$root"/}" = matrixlib/record/RM.h ] && continue
    if grep -n 'flags\[ *[0-9]' "$file"; then
        echo "${file#"$root"/} reads a header flag by its place: name it (record/RM.h)"
        failures=$((failures + 1))
    fi
done
# The targets of the installed programs and their libraries.
for cmake in "$root"/programs/CMakeLists.txt "$root"/homsearch/CMakeLists.txt \
    "$root"/algebra/CMakeLists.txt "$root"/matrixlib/CMakeLists.txt \
    "$root"/formula/CMakeLists.txt "$root"/convert/CMakeLists.txt "$root"/producer/CMakeLists.txt; do
    if grep -n 'target_link_libraries.*\b\(oracles\|streamgen\|GTest\|benchmark\)' "$cmake"; then
        echo "${cmake#"$root"/} links code of the tests or benchmarks"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "every floor includes only itself and the floors below it"
[ "$failures" -eq 0 ]

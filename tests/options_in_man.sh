#!/bin/sh
# Every option a program's --help lists is in the OPTIONS of its manual
# page, and every option there is one the program takes. --help and
# --version, which every program answers, are left out on both sides.
#   tests/options_in_man.sh BIN_DIR MAN_DIR
bin=$1
man=$2
failures=0
options_of_help() { # program
    "$bin/$1" --help | sed -n 's/^  \(-[^ ]*\).*/\1/p' | grep -v -x -e '--help' -e '--version' | sort -u
}
options_of_page() { # page
    awk '/^\.SH OPTIONS/ { on = 1; next } /^\.SH/ { on = 0 } on && last == ".TP" { print } { last = $0 }' \
        "$man/$1.1" | grep -o '\\-\(\\-\)\?[A-Za-z][A-Za-z0-9-]*' | sed 's/\\-/-/g' |
        grep -v -x -e '--help' -e '-help' -e '-h' -e '--version' | sort -u
}
for program in kernsel seedsel anchorsel isosel tautsel matgen matcat matconv typeset mattex \
    handpick homomorphic nonconst; do
    help=$(options_of_help "$program")
    page=$(options_of_page "$program")
    for o in $help; do
        echo "$page" | grep -q -x -e "$o" || {
            echo "$program takes $o, which $program(1) does not list"
            failures=$((failures + 1))
        }
    done
    for o in $page; do
        echo "$help" | grep -q -x -e "$o" || {
            echo "$program(1) lists $o, which $program does not take"
            failures=$((failures + 1))
        }
    done
done
[ "$failures" -eq 0 ] && echo "every option is in its manual page, and every listed option is taken"
[ "$failures" -eq 0 ]

#!/bin/sh
# The README's command blocks work when pasted. A block marked
# "<!-- checked: each command's output is the comment lines after it -->"
# is run command by command, and what each prints must be the comment
# lines that follow it. In a block marked "<!-- checked: each command runs
# -->" the comments are notes, and each command must end with status 0.
# The commands run in an empty folder with the built programs first on
# PATH and the bundled examples beside them.
#   tests/readme_commands.sh README BIN_DIR EXAMPLES_DIR
readme=$1
bin=$(cd "$2" && pwd)
examples=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$examples" "$work/examples"
PATH=$bin:$PATH
export PATH
# The marked blocks as lines "MODE<TAB>LINE": an indented block after a
# marker line, continued lines joined.
awk '
    /<!-- checked: each command.s output/ { mode = "output"; want = 1; next }
    /<!-- checked: each command runs/ { mode = "runs"; want = 1; next }
    want && /^    / { inblock = 1 }
    inblock && !/^    / && !/^$/ { inblock = 0; want = 0 }
    inblock && /^    / {
        line = substr($0, 5)
        if (joined != "") { line = joined " " line; joined = "" }
        if (line ~ /\\$/) { joined = substr(line, 1, length(line) - 1); next }
        print mode "\t" line
    }
' "$readme" > "$work/.lines"
[ -s "$work/.lines" ] || { echo "no checked block in $readme"; exit 1; }
status=0
command=""
expected=""
# Runs the command held, and compares its output where that is asked for.
finish() {
    [ -n "$command" ] || return 0
    got=$(cd "$work" && sh -c "$command" 2>/dev/null) || {
        echo "failed: $command"
        status=1
    }
    if [ "$mode" = output ] && [ "$got" != "$expected" ]; then
        echo "prints otherwise than the README says: $command"
        echo "README:"
        echo "$expected"
        echo "printed:"
        echo "$got"
        status=1
    fi
    command=""
    expected=""
}
while IFS="$(printf '\t')" read -r mode_of line; do
    case $line in
    "# "*)
        if [ "$mode_of" = output ]; then
            expected=${expected:+$expected
}${line#\# }
        fi
        ;;
    "#"*) ;;
    *)
        finish
        mode=$mode_of
        command=$line
        ;;
    esac
done < "$work/.lines"
finish
exit $status

#!/bin/sh
# One table of bad inputs, run against every program of the suite: each case must end
# with its exit status and its one-line message on standard error (after the
# fixed banner and the program's name). A run that succeeds writes a
# well-formed stream. A run that fails leaves what it completed before the
# fault, recognisably incomplete: a stream without its end marks, which the
# next reader refuses; a document that says the input was faulty. The pair
# programs print nothing before they have read their whole file.
#   tests/bad_input.sh BUILD_BIN_DIR
bin_dir=$1
PATH=$bin_dir:$PATH
export PATH
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
failures=0

base=' 1 0 0 0 0 1 0\n 0\n 1\n 1 0\n 1 1 0 1\n 0 1\n 1 1 0 1\n'
# name|input (printf format)|status|message ("-" for none)
cat > cases <<EOT
truncated-header| 1 0 0\n|1|line 1, header: input ends inside the header
truncated-entry|$base 1 0\n|1|line 8, implication level: input ends inside an entry
levels-left-open|$base|1|line 7, implication level: input ends before the level is closed
non-integer-token|$base 1 x 0 1\n|1|line 8, implication level: 'x' is not an integer
value-out-of-range|$base 1 2 0 1\n|1|line 8, implication level: value 2 is outside 0..1
ncon-33| 1 0 0 0 0 1 0\n 33\n|1|line 2, header: ncon 33 is outside 0..32
arity-3| 1 0 0 0 0 1 0\n 1 3 t\n|1|line 2, header: arity 3 of connective 0 is outside 0..2
name-of-16| 1 0 0 0 0 1 0\n 1 0 abcdefghijklmnop\n|1|line 2, header: name of connective 0 is longer than 15 characters
nul-in-name| 1 0 0 0 0 1 0\n 1 0 a\000b\n|1|line 2, header: name of connective 0 holds a NUL byte
integer-beyond-int|$base 1 99999999999 0 1\n|1|line 8, implication level: '99999999999' is too large for an int
empty-file||1|line 1, header: input ends inside the header
only-whitespace| \n\n\t \n|1|line 1, header: input ends inside the header
crlf-line-ends| 1 0 0 0 0 1 0\r\n 0\r\n 1\r\n 1 0\r\n 1 1 0 1\r\n 0 1\r\n 1 1 0 1\r\n -1 -1 -1 -1 -1\r\n|0|-
EOT

banner=$(printf '\n\n Aborting on detection of an error\n ')

check() { # program case status message stdout-kind
    prog=$1 name=$2 want_status=$3 message=$4 kind=$5 status=$6
    if [ "$status" != "$want_status" ]; then
        echo "$prog $name: exit status $status, expected $want_status"
        failures=$((failures + 1))
    fi
    if [ "$message" = "-" ]; then
        expected_err=""
    else
        expected_err="$banner$prog: $message"
    fi
    if [ "$(cat err)" != "$expected_err" ]; then
        echo "$prog $name: standard error was:"
        cat err
        failures=$((failures + 1))
    fi
    case $kind in
    stream)
        if [ "$want_status" = 0 ]; then
            if ! passthrough < out > /dev/null 2> reread.err || [ -s reread.err ]; then
                echo "$prog $name: output is not a well-formed stream"
                failures=$((failures + 1))
            fi
        elif passthrough < out > /dev/null 2> /dev/null; then
            echo "$prog $name: the output of a failed run reads as a whole stream"
            failures=$((failures + 1))
        fi
        ;;
    latex)
        if [ "$(tail -c 15 out)" != '\end{document}' ]; then
            echo "$prog $name: the document is not closed"
            failures=$((failures + 1))
        fi
        if [ "$want_status" != 0 ] && ! grep -q 'The input is faulty' out; then
            echo "$prog $name: the document does not say the input was faulty"
            failures=$((failures + 1))
        fi
        ;;
    xml)
        if [ "$(tail -n 1 out)" != '</algebraList>' ]; then
            echo "$prog $name: the algebra list is not closed"
            failures=$((failures + 1))
        fi
        ;;
    none)
        if [ "$want_status" != 0 ] && [ -s out ]; then
            echo "$prog $name: output before the fault"
            failures=$((failures + 1))
        fi
        ;;
    esac
}

while IFS='|' read -r name input want_status message; do
    # shellcheck disable=SC2059
    printf "$input" > case.txt
    file_message=$message stdin_message=$message case_name=$name
    [ "$message" = "-" ] || file_message="case.txt: $message"
    [ "$message" = "-" ] || stdin_message="standard input: $message"
    # The same stream named as INFILE: the message names the file.
    kernsel case.txt > out 2> err
    check kernsel "$case_name (INFILE)" "$want_status" "$file_message" stream $?
    for prog in kernsel seedsel anchorsel isosel "isosel -C"; do
        # shellcheck disable=SC2086
        $prog < case.txt > out 2> err
        check "${prog%% *}" "$case_name" "$want_status" "$stdin_message" stream $?
    done
    isosel -c < case.txt > out 2> err
    check isosel "$case_name" "$want_status" "$stdin_message" none $?
    tautsel 'p -> p' < case.txt > out 2> err
    check tautsel "$case_name" "$want_status" "$stdin_message" stream $?
    typeset < case.txt > out 2> err
    check typeset "$case_name" "$want_status" "$stdin_message" latex $?
    matconv --to ua < case.txt > out 2> err
    check matconv "$case_name" "$want_status" "$stdin_message" xml $?
    pty_run 'yyyyyyyyyyyy\n' screen handpick < case.txt > out 2> err
    check handpick "$case_name" "$want_status" "$stdin_message" stream $?
    pair_message=$file_message
    for prog in homomorphic nonconst; do
        "$prog" -q - < case.txt > out 2> err
        check "$prog" "$case_name (standard input)" "$want_status" "$stdin_message" none $?
        "$prog" -q case.txt > out 2> err
        check "$prog" "$case_name" "$want_status" "$pair_message" none $?
    done
    matcat case.txt > out 2> err
    check matcat "$case_name" "$want_status" "$file_message" stream $?
done < cases

for prog in homomorphic nonconst; do
    "$prog" missing.txt > out 2> err
    check "$prog" missing-file 1 "cannot open 'missing.txt': No such file or directory" none $?
done
# A file that opens but cannot be read: the message names it.
mkdir -p adir
for prog in kernsel seedsel isosel "tautsel -e p" typeset "matconv --to ua"; do
    case $prog in
    typeset) kind=latex ;;
    matconv*) kind=xml ;;
    *) kind=stream ;;
    esac
    # shellcheck disable=SC2086
    $prog adir > out 2> err
    check "${prog%% *}" directory 1 "adir: read error: Is a directory" $kind $?
done
for prog in homomorphic nonconst; do
    "$prog" -q adir > out 2> err
    check "$prog" directory 1 "adir: read error: Is a directory" none $?
done
printf "$base -1 -1 -1 -1 -1\n" > case.txt
setsid -w handpick < case.txt > out 2> err
check handpick no-terminal 1 "needs a terminal for its answers: cannot open /dev/tty" none $?

# Faults in the options the suite added: each program ends with what is wrong
# and its usage line, before it reads anything.
# program;arguments;message;usage line (the last line of standard error)
sel_usage='[-u|-p|-P|-t|-c] [-j N] [-x] [-v] [INFILE [OUTFILE]]'
pair_usage='[-j N] [-r RES/MOD] [-q] [-e] FILE'
taut_usage='               [INFILE [OUTFILE]]'
cat_usage=$(matcat --help | head -n 1)
conv_usage='matconv --to ua|json|dot|ladr|text|html [--pairs FILE] [--labels FILE] [INFILE [OUTFILE]], or matconv --from json|ua|ladr [INFILE [OUTFILE]]'
cat > option_cases <<EOT
kernsel;-j 0;Option -j wants a number of threads from 1 to 1024, not '0';usage: kernsel $sel_usage
seedsel;-j 5000;Option -j wants a number of threads from 1 to 1024, not '5000';usage: seedsel $sel_usage
anchorsel;-j two;Option -j wants a number of threads from 1 to 1024, not 'two';usage: anchorsel $sel_usage
kernsel;-j;Option -j wants a number of threads from 1 to 1024;usage: kernsel $sel_usage
kernsel;-xj;Option -j wants a number of threads from 1 to 1024;usage: kernsel $sel_usage
homomorphic;-j 0 f;Option -j wants a number of threads from 1 to 1024, not '0';usage: homomorphic $pair_usage
nonconst;-j 5000 f;Option -j wants a number of threads from 1 to 1024, not '5000';usage: nonconst $pair_usage
homomorphic;-r 3/3 f;Option -r wants RES/MOD, numbers with 0 <= RES < MOD <= 1000000, not '3/3';usage: homomorphic $pair_usage
nonconst;-r 1 f;Option -r wants RES/MOD, numbers with 0 <= RES < MOD <= 1000000, not '1';usage: nonconst $pair_usage
homomorphic;-r -1/2 f;Option -r wants RES/MOD, numbers with 0 <= RES < MOD <= 1000000, not '-1/2';usage: homomorphic $pair_usage
tautsel;-j 0 p;Option -j wants a number of threads from 1 to 1024, not '0';$taut_usage
tautsel;p -n;Option -n wants a formula;$taut_usage
tautsel;-N p p;unknown option -N;$taut_usage
tautsel;-f;Option -f wants the path of a file of formulas;$taut_usage
tautsel;-e;Option -e wants a formula;$taut_usage
tautsel;;no formula was given: give FORMULA, -e FORMULA or -f FILE;$taut_usage
tautsel;-f /dev/null;no formula was given: '/dev/null' holds none;$taut_usage
tautsel;-e p a b c;takes at most an input and an output file;$taut_usage
matconv;--to;takes --to FORMAT or --from FORMAT;usage: $conv_usage
matconv;--from xml;--from wants json, ua or ladr, not 'xml';usage: $conv_usage
matconv;--to ua a b c;takes at most an input and an output file;usage: $conv_usage
matconv;--to ua -x;unknown option -x;usage: $conv_usage
matconv;-x --to ua;unknown option -x;usage: $conv_usage
kernsel;a b c;takes at most an input and an output file;usage: kernsel $sel_usage
matcat;-p 0-2;Option -p wants FROM-TO, positions from 1 with FROM <= TO, not '0-2';$cat_usage
matcat;--frobnicate;unknown option --frobnicate;$cat_usage
isosel;-j 0;Option -j wants a number of threads from 1 to 1024, not '0';usage: isosel [-u|-p|-P|-t|-c] [-x] [-C] [-j N] [-v] [INFILE [OUTFILE]]
kernsel;-z;unknown option -z;usage: kernsel $sel_usage
kernsel;--print;unknown option --print;usage: kernsel $sel_usage
kernsel;-pZ;unknown option -Z;usage: kernsel $sel_usage
seedsel;--sizes;unknown option --sizes;usage: seedsel $sel_usage
anchorsel;-q;unknown option -q;usage: anchorsel $sel_usage
isosel;--print;unknown option --print;usage: isosel [-u|-p|-P|-t|-c] [-x] [-C] [-j N] [-v] [INFILE [OUTFILE]]
typeset;-p;unknown option -p;usage: typeset [INFILE [OUTFILE]]
mattex;--print;unknown option --print;usage: mattex [INFILE [OUTFILE]]
handpick;-x;unknown option -x;usage: handpick [INFILE [OUTFILE]]
homomorphic;-z f;unknown option -z;usage: homomorphic $pair_usage
nonconst;--all f;unknown option --all;usage: nonconst $pair_usage
matgen;-z p;unknown option -z;             [-r RES/MOD] [-j N] [-q] [-v] [--orders] [AXIOM...]
matgen;-s 17 p;Option -s wants SIZES: N or MIN-MAX, from 2 to 16, not '17';             [-r RES/MOD] [-j N] [-q] [-v] [--orders] [AXIOM...]
EOT
printf "$base -1 -1 -1 -1 -1\n" > case.txt
while IFS=';' read -r prog args message usage; do
    # shellcheck disable=SC2086
    "$prog" $args < case.txt > out 2> err
    status=$?
    if [ "$status" != 1 ] || [ -s out ] || [ "$(tail -n 1 err)" != " $usage" ] ||
        ! grep -qxF " $prog: $message" err; then
        echo "$prog $args: status $status, standard error was:"
        cat err
        failures=$((failures + 1))
    fi
done < option_cases

# Write errors: standard output on a full device, or closed. Each program
# ends with "PROGRAM: write error: REASON" and status 1.
printf "$base -1 -1 -1 -1 -1\n" > case.txt
write_fault() { # reason program args...: runs the program, output already redirected
    reason=$1
    shift
    "$@" < case.txt 2> err
    status=$?
    prog=$1
    [ "$prog" = pty_run ] && prog=handpick
    if [ "$status" != 1 ] || [ "$(tail -n 1 err)" != " $prog: write error: $reason" ]; then
        echo "$* with $reason: status $status, standard error was:" >&2
        cat err >&2
        failures=$((failures + 1))
    fi
}
for args in kernsel "kernsel -p" "seedsel -t" "anchorsel -j 3" "tautsel p->p" typeset \
    isosel "isosel -C -p" "isosel -c" \
    "matconv --to ua" "matconv --to json" "matconv --to dot" "homomorphic -q case.txt" \
    "nonconst -q -j 2 case.txt" matcat "matcat -c case.txt"; do
    # shellcheck disable=SC2086
    write_fault "No space left on device" $args > /dev/full
    # shellcheck disable=SC2086
    write_fault "Bad file descriptor" $args >&-
done
# --help and --version check their writes like every other output.
for args in "kernsel --help" "typeset --version" "mattex -h" "homomorphic --help" "matgen --version" \
    "matconv -help" "tautsel --help" "matcat --version"; do
    # shellcheck disable=SC2086
    write_fault "No space left on device" $args > /dev/full
    # shellcheck disable=SC2086
    write_fault "Bad file descriptor" $args >&-
done
write_fault "No space left on device" pty_run 'y\n' screen handpick > /dev/full
matconv --to json < case.txt > json.txt
cp json.txt case.txt
write_fault "No space left on device" matconv --from json > /dev/full

# An output that is the input is refused however it was opened: as OUTFILE,
# or by the shell with ">>" or "1<>". The input is left as it was.
printf "$base -1 -1 -1 -1 -1\n" > case.txt
cp case.txt before.txt
refused() { # description: the program ran, standard error in err
    status=$?
    if [ "$status" != 1 ] || ! grep -q "is the input" err || ! cmp -s case.txt before.txt; then
        echo "$1: status $status, the input changed or standard error was:"
        cat err
        failures=$((failures + 1))
        cp before.txt case.txt
    fi
}
for prog in kernsel seedsel anchorsel isosel typeset mattex "tautsel -e p->p" "matconv --to json"; do
    # shellcheck disable=SC2086
    $prog case.txt >> case.txt 2> err
    refused "$prog case.txt >> case.txt"
    # shellcheck disable=SC2086
    $prog < case.txt 1<> case.txt 2> err
    refused "$prog < case.txt 1<> case.txt"
    # shellcheck disable=SC2086
    $prog case.txt case.txt 2> err
    refused "$prog case.txt case.txt"
done
for prog in homomorphic nonconst; do
    "$prog" -q case.txt >> case.txt 2> err
    refused "$prog -q case.txt >> case.txt"
    "$prog" -q - < case.txt >> case.txt 2> err
    refused "$prog -q - < case.txt >> case.txt"
done
ln case.txt link.txt
kernsel link.txt case.txt 2> err
refused "kernsel link.txt case.txt (a hard link)"

if [ "$failures" -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "every program met every bad input as expected"

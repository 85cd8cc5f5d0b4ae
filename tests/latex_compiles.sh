#!/bin/sh
# typeset on a stream with every level, fusion present and absent, 16 elements,
# connectives of all arities and names made of every mapped character; the
# document must compile with pdflatex. Skipped (77) where pdflatex is missing.
bin_dir=$1
if ! command -v pdflatex >/dev/null 2>&1; then
    echo "pdflatex not found: skipped"
    exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin_dir/typeset" < streams/tex_all.txt > "$tmp/all.tex" || exit 1
# Neither a backslash from a name nor a command of the input's may survive.
if grep -q 'input{x}' "$tmp/all.tex" && ! grep -q '\$\\backslash\$input\\{x\\}' "$tmp/all.tex"; then
    echo "a connective name reached the document unescaped"
    exit 1
fi
cd "$tmp" || exit 1
if ! pdflatex -interaction=nonstopmode -halt-on-error all.tex > log.txt 2>&1; then
    grep -A5 '^!' log.txt
    exit 1
fi
[ -s all.pdf ] || { echo "no PDF written"; exit 1; }
# Names of bytes that are no printable ASCII (a control character, DEL, a
# byte beyond ASCII that is no UTF-8, a UTF-8 character LaTeX has no glyph
# for) compile too, each shown by its code.
printf ' 0 0 0 0 0 0 0\n 4 0 a\001b 0 del\177 0 \377x 0 \342\206\222\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n 0\n 1\n 0\n 1\n -1 -1 -1 -1 -1 -1 -1 -1 -1\n' |
    "$bin_dir/typeset" > bytes.tex || exit 1
if ! pdflatex -interaction=nonstopmode -halt-on-error bytes.tex > log.txt 2>&1; then
    echo "bytes.tex does not compile:"
    grep -A5 '^!' log.txt
    exit 1
fi
grep -q 'del\$\\langle\$7f\$\\rangle\$' bytes.tex || { echo "DEL is not shown by its code"; exit 1; }
# A document of no matrix compiles too: a typeset empty stream, and a
# selection that keeps nothing.
printf ' 0 0 0 0 0 0 0\n 0\n -1\n' | "$bin_dir/typeset" > empty.tex || exit 1
"$bin_dir/kernsel" -t -x < "$OLDPWD/streams/boolean2.txt" > none.tex || exit 1
for doc in empty none; do
    if ! pdflatex -interaction=nonstopmode -halt-on-error "$doc.tex" > log.txt 2>&1; then
        echo "$doc.tex does not compile:"
        grep -A5 '^!' log.txt
        exit 1
    fi
done

# "typeset" is a builtin of bash (and ksh and zsh): in a pipeline the shell
# runs it, not the program. mattex is the same program under a name no shell
# takes; its document is typeset's byte for byte.
tmp=$(mktemp -d)
bash -c 'type typeset'
bash -c 'mattex < ../../examples/classic.txt' > "$tmp/mattex.tex"
env typeset ../../examples/classic.txt "$tmp/typeset.tex"
cmp "$tmp/mattex.tex" "$tmp/typeset.tex" && echo "mattex and typeset: the same document"
tail -n 1 "$tmp/mattex.tex"
mattex --help | head -n 2
mattex --print 2>&1 | tail -n 2
rm -rf "$tmp"

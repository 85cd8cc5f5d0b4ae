# Names that are valid UTF-8 stay as they are in JSON and XML; a byte that is
# not UTF-8, a backslash or a control character is escaped so that distinct
# names stay distinct, and JSON brings the very bytes back.
printf ' 0 0 0 0 0 0 0\n 4 1 \303\251 1 \351 1 a\\b 1 x"<\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n 1 0\n 0 1\n 1 1\n 0 0\n -1 -1 -1 -1 -1 -1 -1 -1\n' > "${TMPDIR:-/tmp}/names.$$"
matconv --to json "${TMPDIR:-/tmp}/names.$$" | grep -o '"connectives":[^]]*]'
matconv --to ua "${TMPDIR:-/tmp}/names.$$" | grep '<opName>'
matconv --to json "${TMPDIR:-/tmp}/names.$$" | matconv --from json > "${TMPDIR:-/tmp}/back.$$"
kernsel "${TMPDIR:-/tmp}/names.$$" | cmp -s - "${TMPDIR:-/tmp}/back.$$" && echo "the same names back, byte for byte"
rm -f "${TMPDIR:-/tmp}/back.$$"
rm -f "${TMPDIR:-/tmp}/names.$$"

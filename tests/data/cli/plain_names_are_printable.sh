# A connective name with control bytes reaches the terminal as '?' in the
# tables; the stream itself keeps the name as it is.
printf ' 0 0 0 0 0 0 0\n 1 1 \033[2J\n 1\n 1 1 0 1\n 0 1\n 1 1 0 1\n 1 0\n -1 -1 -1 -1 -1\n' > "${TMPDIR:-/tmp}/names.$$"
kernsel -p < "${TMPDIR:-/tmp}/names.$$" | grep -a 'table\|(a)'
kernsel < "${TMPDIR:-/tmp}/names.$$" | od -c | sed -n 2p
rm -f "${TMPDIR:-/tmp}/names.$$"

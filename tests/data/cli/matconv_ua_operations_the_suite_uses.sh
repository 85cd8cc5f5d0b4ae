# The XML carries exactly the operations the suite computes with: fusion
# under has_fus, meet and join under has_lat, each left out (and named in
# <desc>, with a note on standard error) where it has a missing value; a
# connective named like a built-in operation gets a symbol of its own.
printf ' 0 0 0 0 1 1 0\n 2 1 join 2 fus\n 2\n 1 0 1 0 1 1 0 0 1\n 0 0 1\n 2 2 2 2 2 2 2 2 2\n 1 0 2\n 0 0 0 0 0 0 0 0 0\n -1 -1 -1 -1 -1 -1\n' |
    matconv --to ua | grep -E '<desc>|<opName>'

# The first of each class, the copies labelled with the first of theirs, the
# counts of both, and the same output on every number of threads.
isosel -c streams/iso_copies.txt
isosel -x -c streams/iso_copies.txt
isosel streams/iso_copies.txt | isosel -c
isosel -x -p streams/iso_copies.txt | grep -e Isomorphic -e Total
isosel -j 1 streams/iso_copies.txt | md5sum
isosel -j 3 streams/iso_copies.txt | md5sum
isosel -x -t streams/iso_copies.txt | grep -c 'Isomorphic to matrix'
kernsel -j 1 streams/iso_copies.txt | isosel | typeset | tail -n 1

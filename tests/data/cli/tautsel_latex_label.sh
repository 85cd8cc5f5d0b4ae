tautsel -t -n 'p v ~p' < ../../examples/goedel.txt | grep -c 'Falsifies -n formula 1 with'

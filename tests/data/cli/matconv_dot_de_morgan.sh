matconv --to dot < ../../examples/de-morgan.txt

# A formula's syntax is checked before the stream is read (standard input
# here never ends), and an operand that is a file, not a formula, is refused
# with the form that reads it. A name the stream lacks is named, with what
# the stream has.
tautsel 'p -> (q' < /dev/zero 2>&1 | grep 'expected'
tautsel 'p -> p' ../../examples/lukasiewicz.txt < /dev/zero 2>&1 | grep 'is a file'
tautsel 'f(p) -> p' < ../../examples/lukasiewicz.txt 2>&1 | grep 'unknown connective'
tautsel 'zz -> p' < streams/connectives.txt 2>&1 | grep 'unknown name'

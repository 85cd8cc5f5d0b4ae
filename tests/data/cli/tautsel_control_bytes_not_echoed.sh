# A control byte in a formula is shown as '?' in the message.
tautsel "$(printf 'p -> \033[2Jq')" < ../../examples/goedel.txt

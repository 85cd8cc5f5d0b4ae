nonconst streams/one_pass_fault.txt

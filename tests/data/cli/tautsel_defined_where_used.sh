# Two minimal elements under a top: every join exists, the meet of 0 and 1
# does not. A formula that only joins is judged; one that meets drops the
# matrix.
tautsel -p 'p -> p v q' < streams/join_without_meet.txt | grep Total
tautsel -p 'p & q -> p' < streams/join_without_meet.txt | grep Total

for p in kernsel seedsel anchorsel typeset handpick homomorphic nonconst tautsel matconv; do $p --version; done

for p in kernsel seedsel anchorsel typeset handpick homomorphic nonconst; do $p --version; done

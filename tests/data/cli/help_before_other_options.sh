kernsel -p --help < /dev/null

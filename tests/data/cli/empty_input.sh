passthrough < /dev/null

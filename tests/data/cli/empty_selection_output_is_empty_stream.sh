printf " -1 -1 -1 -1 -1\n" | passthrough 1

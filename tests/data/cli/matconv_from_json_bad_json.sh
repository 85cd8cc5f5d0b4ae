printf '{"size": 2, "ord": [[1,1],[0,1]\n' | matconv --from json

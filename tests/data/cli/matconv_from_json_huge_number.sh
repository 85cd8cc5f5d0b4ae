printf '{"size": 1e300, "ord": [[1]]}\n{"size": 2}\n' | matconv --from json

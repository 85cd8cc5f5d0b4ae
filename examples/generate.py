#!/usr/bin/env python3
"""Writes the example streams of this directory (run from it); the files are
committed, so the suite itself never needs Python."""


def row(values):
    return "".join(" %d" % v for v in values) + "\n"


def table(t):
    return "".join(" %d" % v for r in t for v in r) + "\n"


def stream(flags, matrices, neg=True, box=False):
    """Each matrix: (size, negation, order, designated, implication). Written
    as the writer writes a stream: every matrix whole, each under a new size
    entry, all levels closed after it."""
    out = "".join(" %d" % f for f in flags) + "\n 0\n"
    levels = 3 + (1 if neg else 0) + (1 if box else 0)
    for k, (n, ng, order, des, aro) in enumerate(matrices):
        out += " %d\n" % (n - 1)
        if neg:
            out += row(ng)
        out += table(order) + row(des) + table(aro)
        out += " -1" * levels + "\n"
    return out + " -1\n"


def chain(n):
    return [[1 if i <= j else 0 for j in range(n)] for i in range(n)]


def top_only(n):
    return [1 if i == n - 1 else 0 for i in range(n)]


def boolean(k):
    n = 1 << k
    full = n - 1
    neg = [full ^ x for x in range(n)]
    order = [[1 if x & ~y == 0 else 0 for y in range(n)] for x in range(n)]
    aro = [[neg[x] | y for y in range(n)] for x in range(n)]
    return (n, neg, order, top_only(n), aro)


def lukasiewicz(n):
    m = n - 1
    return (n, [m - x for x in range(n)], chain(n), top_only(n),
            [[min(m, m - x + y) for y in range(n)] for x in range(n)])


def kleene(n=3):
    m = n - 1
    return (n, [m - x for x in range(n)], chain(n), top_only(n),
            [[max(m - x, y) for y in range(n)] for x in range(n)])


def goedel(n):
    m = n - 1
    aro = [[m if x <= y else y for y in range(n)] for x in range(n)]
    return (n, [aro[x][0] for x in range(n)], chain(n), top_only(n), aro)


def de_morgan4():
    # 0 < 1, 2 < 3 with 1 and 2 incomparable; negation fixes 1 and 2.
    order = [[1, 1, 1, 1], [0, 1, 0, 1], [0, 0, 1, 1], [0, 0, 0, 1]]
    neg = [3, 1, 2, 0]
    join = [[x | y for y in range(4)] for x in range(4)]
    aro = [[join[neg[x]][y] for y in range(4)] for x in range(4)]
    return (4, neg, order, [0, 0, 0, 1], aro)


NEG_LAT = [1, 0, 0, 0, 0, 1, 0]
NEG_FUS_LAT = [1, 0, 0, 0, 1, 1, 0]
files = {
    "boolean.txt": stream(NEG_LAT, [boolean(1), boolean(2), boolean(3)]),
    "three-valued.txt": stream(NEG_LAT, [kleene(), lukasiewicz(3)]),
    "de-morgan.txt": stream(NEG_LAT, [de_morgan4()]),
    "lukasiewicz.txt": stream(NEG_FUS_LAT, [lukasiewicz(n) for n in range(2, 9)]),
    "goedel.txt": stream(NEG_FUS_LAT, [goedel(n) for n in range(2, 9)]),
}
for name, text in files.items():
    with open(name, "w") as f:
        f.write(text)

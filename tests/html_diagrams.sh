#!/bin/sh
# The Hasse diagrams of matconv's page never say what the order does not:
# on every lattice of 2 to 8 elements and every poset of 7, no edge (a line,
# or a line bent through points between the layers) comes within a circle's
# radius of an element that is not one of its two ends, each path ends at
# circles, a path goes up, the edges are the covers of the card's order
# table, and no edge crosses an element's number.
# Skipped (77) without python3.
bin=$1
command -v python3 >/dev/null 2>&1 || { echo "python3 not found: skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
{ "$bin/matgen" -q --orders -s 2-8 -o lattice; } | "$bin/matconv" --to html > "$dir/lattices.html" || exit 1
"$bin/matgen" -q --orders -s 7 -o poset | "$bin/matconv" --to html > "$dir/posets.html" || exit 1
python3 - "$dir/lattices.html" "$dir/posets.html" <<'PY'
import re, sys
bad = 0
cards = 0
for path in sys.argv[1:]:
    page = open(path).read()
    for card in re.findall(r'<section class="matrix" id="(m\d+)".*?<svg(.*?)</svg>.*?<b>&le;</b>\n[^\n]*\n(.*?)</pre>', page, re.S):
        name, svg, table = card
        cards += 1
        # The order from the card's table, and its covers.
        rows = [[int(v) for v in line.split(':')[1].split()] for line in table.split('\n')]
        n = len(rows)
        below = lambda a, b: a != b and rows[a][b] == 1
        covers = {(a, b) for a in range(n) for b in range(n)
                  if below(a, b) and not any(below(a, z) and below(z, b) for z in range(n))}
        drawn = set()
        circles = [(float(x), float(y)) for x, y in re.findall(r'<circle[^>]* cx="([-\d.]+)" cy="([-\d.]+)"', svg)]
        # The edges' path: a move to each edge's lower end, then lines.
        paths = []
        for d in re.findall(r'<path d="([^"]*)"', svg):
            for edge in d.split('M')[1:]:
                paths.append([tuple(map(float, point.split())) for point in edge.split('L')])
        for pts in paths:
            ends = []
            for end in (pts[0], pts[-1]):
                at = [k for k, c in enumerate(circles) if abs(c[0] - end[0]) < 0.6 and abs(c[1] - end[1]) < 0.6]
                ends.append(at[0] if at else None)
            if None in ends:
                print(name, 'a path does not end at circles', pts); bad += 1; continue
            drawn.add((ends[0], ends[1]))
            if pts[-1][1] >= pts[0][1]:
                print(name, 'a path does not go up', pts); bad += 1
            for (x1, y1), (x2, y2) in zip(pts, pts[1:]):
                for k, (cx, cy) in enumerate(circles):
                    if k in ends:
                        continue
                    dx, dy = x2 - x1, y2 - y1
                    t = max(0.0, min(1.0, ((cx - x1) * dx + (cy - y1) * dy) / (dx * dx + dy * dy)))
                    px, py = x1 + t * dx, y1 + t * dy
                    if (px - cx) ** 2 + (py - cy) ** 2 < 7.0 ** 2:
                        print(name, 'an edge runs through element', k); bad += 1
        if drawn != covers:
            print(name, 'the edges drawn are not the covers of the order'); bad += 1
        # Each element's number stands clear of every edge.
        segments = [seg for pts in paths for seg in zip(pts, pts[1:])]
        for x, y, number in re.findall(r'<text x="([-\d.]+)" y="([-\d.]+)">(\d+)</text>', svg):
            x, y, half = float(x), float(y), 6.5 if len(number) > 1 else 3.5
            for (a, b), (c, d) in segments:
                if any(x - half <= a + (c - a) * k / 50 <= x + half and y - 8 <= b + (d - b) * k / 50 <= y + 1
                       for k in range(51)):
                    print(name, 'an edge crosses the number of element', number); bad += 1
                    break
if cards < 2000:
    print('only', cards, 'cards'); bad += 1
print('%d diagrams, %d faults' % (cards, bad))
sys.exit(1 if bad else 0)
PY

#!/bin/sh
# matconv's HTML page in a real browser, headless Chromium: a page that
# loads the catalogue in a frame reads from the live page the number of
# matrices shown (the stream's), the number after the size filter picks 3
# elements (the stream's matrices of 3 elements), and where the first link
# of matrix m2's homomorphisms leads (the matrix the pair file names), and
# that a page of names holding markup runs no script but its own and shows
# the names as text; the page alone must log no script error, and its
# screenshot (kept in ARTIFACTS) must not be blank. Skipped (77) without Chromium, unless
# REQUIRE_ENGINES is set (CI installs it).
set -u
bin=$1
artifacts=$2
streams=$(cd "$(dirname "$0")/data/streams" && pwd)
browser=""
for name in chromium chromium-browser google-chrome; do
    command -v "$name" > /dev/null 2>&1 && browser=$name && break
done
if [ -z "$browser" ]; then
    echo "Chromium not found: skipped"
    [ -n "${REQUIRE_ENGINES:-}" ] && exit 1
    exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$artifacts"
cd "$dir" || exit 1
"$bin/matgen" -q -s 2-4 -R -O 'p o q -> q o p' '(p o q) o r -> p o (q o r)' \
    'p o (q o r) -> (p o q) o r' > stream.txt
"$bin/homomorphic" stream.txt > pairs.txt
"$bin/matconv" --to html --pairs pairs.txt stream.txt > page.html || exit 1
"$bin/matconv" --to html "$streams/html_names.txt" > names.html || exit 1
total=$("$bin/matcat" -c stream.txt)
three=$("$bin/matcat" --sizes stream.txt | sed -n 's/^3 elements: \([0-9]*\) matrices$/\1/p')
target=$(awk '$2 == "m2" { print $3; exit }' pairs.txt)
cat > harness.html <<'HTML'
<!DOCTYPE html><html><body><pre id="out"></pre>
<iframe id="f" src="page.html" width="1000" height="800"></iframe>
<iframe id="n" src="names.html" width="1000" height="800"></iframe>
<script>
var n = document.getElementById('n'), names = [];
n.addEventListener('load', function () {
  var d = n.contentDocument;
  names.push('scripts=' + d.querySelectorAll('script').length);
  names.push('injected=' + (n.contentWindow.injected === undefined ? 'no' : 'yes'));
  var pre = d.querySelector('#m1 details pre:last-of-type b');
  names.push('name=' + (pre ? pre.textContent : 'none'));
});
var f = document.getElementById('f');
f.addEventListener('load', function () {
  var out = [], d = f.contentDocument, w = f.contentWindow;
  function say(k, v) { out.push(k + '=' + v); }
  say('cards', d.querySelectorAll('.matrix').length);
  say('shown', d.getElementById('shown').textContent);
  var size = d.getElementById('size');
  size.value = '3';
  size.dispatchEvent(new w.Event('change'));
  say('shown3', d.getElementById('shown').textContent);
  size.value = '';
  size.dispatchEvent(new w.Event('change'));
  var link = d.querySelector('#m2 .pairs a');
  say('link', link ? link.getAttribute('href') : 'none');
  if (link) link.click();
  var t = d.querySelector(':target');
  say('hash', w.location.hash);
  say('target', t ? t.getAttribute('data-position') : 'none');
  setTimeout(function () {
    document.getElementById('out').textContent = '\n' + out.concat(names).join('\n') + '\n';
  }, 500);
});
</script></body></html>
HTML
"$browser" --headless --no-sandbox --disable-gpu --allow-file-access-from-files \
    --virtual-time-budget=10000 --dump-dom "file://$dir/harness.html" > dom.txt 2> harness.log
status=0
check() { # key expected
    got=$(sed -n "s/^$1=//p" dom.txt)
    if [ "$got" != "$2" ]; then
        echo "$1: '$got', expected '$2'"
        status=1
    fi
}
check cards "$total"
check shown "$total of $total matrices shown"
check shown3 "$three of $total matrices shown"
check hash "#$target"
check target "${target#m}"
check scripts 1
check injected no
check name "$(printf '"q'"'"'x')"
"$browser" --headless --no-sandbox --disable-gpu --enable-logging=stderr --v=0 \
    --window-size=1200,900 --screenshot="$artifacts/catalogue.png" "file://$dir/page.html" \
    > /dev/null 2> page.log
if grep -i 'uncaught\|CONSOLE.*error' page.log; then
    echo "the page logged a script error"
    status=1
fi
if [ ! -s "$artifacts/catalogue.png" ]; then
    echo "no screenshot"
    status=1
elif command -v python3 > /dev/null 2>&1; then
    # Not blank: the decoded pixels take more than a few values.
    python3 - "$artifacts/catalogue.png" <<'PY' || status=1
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat, width, height, depth, kind = 8, b'', 0, 0, 0, 0
while pos < len(data):
    length, name = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if name == b'IHDR':
        width, height, depth, kind = struct.unpack('>IIBB', body[:10])
    elif name == b'IDAT':
        idat += body
    pos += 12 + length
raw = zlib.decompress(idat)
channels = {2: 3, 6: 4, 0: 1, 4: 2}.get(kind, 3)
stride = width * channels + 1
colours = set()
for row in range(0, height, 7):
    line = raw[row * stride + 1:(row + 1) * stride]  # unfiltered bytes suffice to tell
    for x in range(0, width * channels, channels * 5):
        colours.add(line[x:x + channels])
if len(colours) < 8:
    print('the screenshot looks blank: %d colours' % len(colours))
    sys.exit(1)
PY
fi
[ "$status" = 0 ] && echo "the page in $browser: $total matrices shown, $three of 3 elements, the link to $target followed; screenshot kept in $artifacts/catalogue.png"
exit "$status"

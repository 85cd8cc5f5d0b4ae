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
# A connective named with a letter beyond ASCII, and an order that is not
# antisymmetric (0 <= 1 and 1 <= 0).
"$bin/matgen" -q -s 2 -C f/1 'f(p) = p' | sed '2s/ f$/ Δ/' > delta.txt
"$bin/matconv" --to html delta.txt > delta.html || exit 1
deltas=$("$bin/matcat" -c delta.txt)
# Cards with more than 40 homomorphisms each way, for "and N more".
"$bin/matgen" -q -s 2-5 -R -O 'p o q = q o p' '(p o q) o r = p o (q o r)' | "$bin/kernsel" > si.txt
"$bin/nonconst" si.txt > morepairs.txt
"$bin/matconv" --to html --pairs morepairs.txt si.txt > more.html || exit 1
# 12,000 lattices: the page holds 10,000 and its header says so.
"$bin/matgen" -q --orders -s 2-11 -o lattice | "$bin/matcat" -p 1-12000 > big.txt
"$bin/matconv" --to html big.txt > big.html 2> /dev/null || exit 1
# A stream with a necessity and connectives of every arity, every card
# picked and saved: the stream as matcat writes it.
"$bin/matcat" "$streams/connectives.txt" > conall.txt
"$bin/matconv" --to html conall.txt > con.html || exit 1
# Connectives the LADR writer renames (a built-in name, and the name it
# would take), and orders that are not lattices, for the cards' copies.
"$bin/matgen" -q -s 2 -C f/1 -C g/2 'f(p) = p' 'g(p,q) = p' |
    sed '2s/ f / meet /; 2s/ g$/ con0/' > renamed.txt
"$bin/matconv" --to html renamed.txt > renamed.html || exit 1
"$bin/matgen" -q --orders -s 2-5 > posets.txt
"$bin/matconv" --to html posets.txt > posets.html || exit 1
printf ' 0 0 0 0 0 1 0\n 0\n 2\n 1 1 1 1 1 1 0 0 1\n 0 0 1\n 2 2 2 2 2 2 0 1 2\n -1 -1 -1 -1 -1\n' |
    "$bin/matconv" --to html > loop.html || exit 1
total=$("$bin/matcat" -c stream.txt)
three=$("$bin/matcat" --sizes stream.txt | sed -n 's/^3 elements: \([0-9]*\) matrices$/\1/p')
target=$(awk '$2 == "m2" { print $3; exit }' pairs.txt)
cat > harness.html <<'HTML'
<!DOCTYPE html><html><body><pre id="out"></pre>
<iframe id="f" src="page.html" width="1000" height="800"></iframe>
<iframe id="n" src="names.html" width="1000" height="800"></iframe>
<iframe id="g" src="delta.html" width="1000" height="800"></iframe>
<iframe id="o" src="loop.html" width="1000" height="800"></iframe>
<iframe id="m" src="more.html" width="1000" height="800"></iframe>
<iframe id="b" src="big.html" width="1000" height="800"></iframe>
<iframe id="c" src="con.html" width="1000" height="800"></iframe>
<iframe id="p" src="page.html?size=3" width="400" height="800"></iframe>
<iframe id="r" src="renamed.html" width="1000" height="800"></iframe>
<iframe id="q" src="posets.html" width="1000" height="800"></iframe>
<script>
// Every card's copy buttons pressed: what each gave, joined, in base64.
function copies(d, key) {
  var got = {stream: '', JSON: '', LADR: ''};
  d.querySelectorAll('.matrix').forEach(function (c) {
    c.querySelector('button.copy').click();
    c.querySelectorAll('.formats button').forEach(function (b) {
      b.click();
      got[b.textContent] += c.querySelector('.formats textarea').value;
    });
  });
  names.push(key + '.stream=' + btoa(got.stream));
  names.push(key + '.json=' + btoa(got.JSON));
  names.push(key + '.ladr=' + btoa(got.LADR));
}
['r', 'q'].forEach(function (id) {
  var fr = document.getElementById(id);
  fr.addEventListener('load', function () { copies(fr.contentDocument, id); });
});
var co = document.getElementById('c');
co.addEventListener('load', function () {
  var d = co.contentDocument;
  d.querySelectorAll('.pick').forEach(function (box) {
    box.checked = true;
    box.dispatchEvent(new co.contentWindow.Event('change', {bubbles: true}));
  });
  names.push('consaved=' + (d.getElementById('save').dataset.text || '').replace(/\n/g, '|'));
  copies(d, 'c');
  // A card's tables opened are tables with headings, one for each table.
  var det = d.querySelector('.matrix details'), pres = det.querySelectorAll('pre').length;
  det.open = true;
  setTimeout(function () {
    var t = det.querySelector('table');
    names.push('tables=' + pres + ',' + det.querySelectorAll('table').length + ',' +
               det.querySelectorAll('pre').length + ',' +
               (t ? t.querySelectorAll('th[scope=col]').length + t.caption.textContent : ''));
  }, 50);
});
var bi = document.getElementById('b');
bi.addEventListener('load', function () {
  names.push('big=' + bi.contentDocument.getElementById('shown').textContent);
});
// A phone's width: the diagrams' numbers stay 10 pixels tall or more; the
// size filter comes from the address.
var ph = document.getElementById('p');
ph.addEventListener('load', function () {
  var d = ph.contentDocument, least = 99;
  d.querySelectorAll('.matrix').forEach(function (c) {
    if (c.style.display === 'none') return;
    var g = c.querySelector('svg'), t = c.querySelector('svg text');
    if (!g || !t) return;
    var scale = g.getBoundingClientRect().width / g.width.baseVal.value;
    least = Math.min(least, parseFloat(ph.contentWindow.getComputedStyle(t).fontSize) * scale);
  });
  names.push('phone=' + (least >= 10 ? 'readable' : 'small ' + least));
  names.push('addressed=' + d.getElementById('shown').textContent);
});
var mo = document.getElementById('m');
mo.addEventListener('load', function () {
  var d = mo.contentDocument, a = d.querySelector('a.more');
  if (!a) { names.push('more=none'); return; }
  a.click();
  names.push('more=' + a.dataset.of + ',' + a.dataset.way + ',' + d.getElementById('shown').textContent);
});
var g = document.getElementById('g');
g.addEventListener('load', function () {
  var d = g.contentDocument, text = d.getElementById('text');
  text.value = '\u03b4';
  text.dispatchEvent(new g.contentWindow.Event('input'));
  names.push('delta=' + d.getElementById('shown').textContent);
});
var o = document.getElementById('o');
o.addEventListener('load', function () {
  var d = o.contentDocument;
  names.push('loop=' + d.querySelector('.facts').textContent.indexOf('not antisymmetric') + ',' +
             d.querySelectorAll('svg').length);
});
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
  say('viewport', d.querySelector('meta[name=viewport]') ? 'yes' : 'no');
  say('title', d.title);
  // A diagram clicked opens large, and a second click closes it.
  var svg = d.querySelector('#m1 svg'), small = svg.getBoundingClientRect().width;
  svg.dispatchEvent(new w.MouseEvent('click', {bubbles: true}));
  var large = svg.getBoundingClientRect().width;
  svg.dispatchEvent(new w.MouseEvent('click', {bubbles: true}));
  say('enlarged', large > 600 && svg.getBoundingClientRect().width === small ? 'yes' : 'no');
  // Picking two cards gives the commands that take them out of the stream.
  ['#m1', '#m3'].forEach(function (id) {
    var box = d.querySelector(id + ' .pick');
    box.checked = true;
    box.dispatchEvent(new w.Event('change', {bubbles: true}));
  });
  say('picked', d.getElementById('picked').textContent);
  // Negative facts and an exact position.
  var fact = d.getElementById('fact'), text = d.getElementById('text');
  fact.value = 'lattice=0';
  fact.dispatchEvent(new w.Event('change'));
  say('notlattice', d.getElementById('shown').textContent);
  fact.value = '';
  fact.dispatchEvent(new w.Event('change'));
  text.value = 'm1';
  text.dispatchEvent(new w.Event('input'));
  say('exact', d.getElementById('shown').textContent);
  say('address', w.location.search);
  text.value = '';
  text.dispatchEvent(new w.Event('input'));
  say('take', d.getElementById('take').value.replace(/\n/g, ' ; '));
  say('saved', (d.getElementById('save').dataset.text || '').replace(/\n/g, '|'));
  // A card's own stream, as its link is followed (the download itself is
  // the browser's).
  var one = d.querySelector('#m3 a.one');
  one.addEventListener('click', function (e) { e.preventDefault(); });
  one.click();
  say('one', (one.dataset.text || '').replace(/\n/g, '|'));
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
    // The card jumped to lies below the sticky header.
    var c = d.querySelector(':target'), h = d.querySelector('header');
    say('below_header', c && c.getBoundingClientRect().top >= h.getBoundingClientRect().bottom - 1 ? 'yes' : 'no');
    // A link to a card that the size filter hides shows it.
    var cards = d.querySelectorAll('.matrix'), last = cards[cards.length - 1];
    size.value = '2';
    size.dispatchEvent(new w.Event('change'));
    w.location.hash = '#' + last.id;
  }, 200);
  setTimeout(function () {
    var cards = d.querySelectorAll('.matrix'), last = cards[cards.length - 1];
    say('revealed', last.style.display === 'none' ? 'no' : 'yes');
    // The large page loads last: wait for it, eight seconds at most.
    var waited = 0;
    (function write() {
      var all = out.concat(names);
      if (all.some(function (l) { return l.indexOf('big=') === 0; }) || waited > 8000) {
        document.getElementById('out').textContent = '\n' + all.join('\n') + '\n';
        return;
      }
      waited += 200;
      setTimeout(write, 200);
    })();
  }, 600);
});
</script></body></html>
HTML
"$browser" --headless --no-sandbox --disable-gpu --allow-file-access-from-files \
    --virtual-time-budget=30000 --dump-dom "file://$dir/harness.html" > dom.txt 2> harness.log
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
check viewport yes
check enlarged yes
check picked "2 picked"
check notlattice "0 of $total matrices shown"
check exact "1 of $total matrices shown"
check address "?text=m1"
check phone readable
check addressed "$three of $total matrices shown"
check big "10000 of 10000 matrices shown; 12000 read, 2000 not on the page"
more=$(sed -n 's/^more=//p' dom.txt)
of=${more%%,*}
rest=${more#*,}
way=${rest%%,*}
if [ "$way" = to ]; then field=2 other=3; else field=3 other=2; fi
partners=$({ awk -v k="m$of" -v f="$field" -v o="$other" '$f == k { print $o }' morepairs.txt; echo "m$of"; } | sort -u | wc -l)
case ${rest#*,} in
"$partners of $("$bin/matcat" -c si.txt) matrices shown"*) ;;
*) echo "more: '$more', expected $partners cards shown"; status=1 ;;
esac
take=$(sed -n 's/^take=//p' dom.txt | sed 's/STREAM/stream.txt/g; s/&gt;/>/g; s/&lt;/</g; s/&amp;/\&/g')
if [ -n "$take" ] && PATH="$bin:$PATH" sh -c "$take" && [ "$("$bin/matcat" -c picked.txt)" = 2 ] &&
    [ "$("$bin/matcat" -p 3-3 stream.txt | "$bin/matcat" -c)" = 1 ]; then :; else
    echo "take: the picked commands '$take' do not give the two matrices"
    status=1
fi
# Saved as a stream, the picked cards are those bytes.
sed -n 's/^saved=//p' dom.txt | sed 's/&gt;/>/g; s/&lt;/</g; s/&amp;/\&/g' | tr -d '\n' | tr '|' '\n' > saved.txt
cmp -s saved.txt picked.txt || { echo "saved: the stream saved is not what matcat gives"; status=1; }
sed -n 's/^one=//p' dom.txt | sed 's/&gt;/>/g; s/&lt;/</g; s/&amp;/\&/g' | tr -d '\n' | tr '|' '\n' > one.txt
"$bin/matcat" -p 3-3 stream.txt | cmp -s - one.txt || { echo "one: m3's own stream is not what matcat -p 3-3 gives"; status=1; }
sed -n 's/^consaved=//p' dom.txt | sed 's/&gt;/>/g; s/&lt;/</g; s/&amp;/\&/g' | tr -d '\n' | tr '|' '\n' > consaved.txt
cmp -s consaved.txt conall.txt || { echo "consaved: the connectives' stream saved is not what matcat gives"; status=1; }
# Each card's copies are what the programs write of its matrix.
for k in c:conall r:renamed q:posets; do
    id=${k%%:*} stream=${k#*:}.txt
    for as in stream json ladr; do
        sed -n "s/^$id.$as=//p" dom.txt | base64 -d > "copied.$id.$as"
        if [ "$as" = stream ]; then
            n=$("$bin/matcat" -c "$stream")
            i=1
            while [ "$i" -le "$n" ]; do
                "$bin/matcat" -p "$i-$i" "$stream"
                i=$((i + 1))
            done > "want.$id.$as"
        else
            "$bin/matconv" --to "$as" "$stream" > "want.$id.$as"
        fi
        cmp -s "copied.$id.$as" "want.$id.$as" ||
            { echo "copy: the $as copies of $stream are not what the programs write"; status=1; }
    done
done
pres=$(grep -o '<pre' con.html | wc -l)
check tables "$pres,$pres,0,2~"
check title "stream.txt: $total matrices (2 to 4 elements)"
check below_header yes
check revealed yes
check delta "$deltas of $deltas matrices shown"
[ -n "$(sed -n 's/^loop=//p' dom.txt | grep -E '^[0-9]+,0$')" ] || { echo "loop: not called what it is, or drawn"; status=1; }
# Screenshots kept as artifacts: a lattice family, a family of 16 elements
# and the README's study; and the study as printed, with its tables open.
"$bin/matgen" -q --orders -s 2-7 -o lattice | "$bin/matconv" --to html > lattices.html
"$bin/matgen" -q -s 16 -o chain -N reversing 'p -> (q -> p)' | "$bin/matcat" -p 1-60 |
    "$bin/matconv" --to html > sixteen.html
"$bin/nonconst" si.txt > studypairs.txt
"$bin/matconv" --to html --pairs studypairs.txt si.txt > study.html
for page in lattices sixteen study; do
    "$browser" --headless --no-sandbox --disable-gpu --window-size=1200,900 \
        --screenshot="$artifacts/$page.png" "file://$dir/$page.html" > /dev/null 2>&1
    [ -s "$artifacts/$page.png" ] || { echo "no screenshot of $page"; status=1; }
done
"$browser" --headless --no-sandbox --disable-gpu --print-to-pdf="$artifacts/study.pdf" \
    "file://$dir/study.html" > /dev/null 2>&1
if command -v pdftotext > /dev/null 2>&1 && [ -s "$artifacts/study.pdf" ]; then
    pdftotext "$artifacts/study.pdf" - | grep -q '^fusion$' ||
        { echo "the printed study shows no tables"; status=1; }
    # Its tables side by side, two cards or more fit a page.
    pages=$(pdfinfo "$artifacts/study.pdf" | sed -n 's/^Pages: *//p')
    cards=$("$bin/matcat" -c si.txt)
    [ "$((pages * 2))" -le "$((cards + 1))" ] ||
        { echo "the printed study takes $pages pages for $cards cards"; status=1; }
fi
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

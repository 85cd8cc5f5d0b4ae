// matconv --to html: one self-contained page (no network, no other file)
// from a matrix stream.
// - Each matrix is a card: its position in the stream, its size, a small
//   Hasse diagram, the facts the page filters by, the label a selector gave
//   it, and the homomorphisms of a pair file.
// - Below it, folded, is every table in the suite's numbering.
// - A short script filters the cards by size, by text and by a fact, and
//   counts what is shown.
#include "convert/matconv.h"

#include "output/RM_output.h"
#include "reader/RM_input.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The look of a diagram: on the page, and inside a diagram on its own.
#define DIAGRAM_STYLE                                                                              \
    "svg .d{fill:#36c}svg circle{stroke:#222;fill:#fff}svg path{stroke:#444;fill:none}"            \
    "svg text{font-size:11px;text-anchor:middle;fill:#222;font-family:sans-serif}"

// The style and the script of the page, written once at its top and end.
const char* const STYLE =
    "body{font-family:sans-serif;margin:1em;color:#222;background:#fff}"
    "header{position:sticky;top:0;background:#fff;padding:.5em 0;border-bottom:1px solid #ccc;"
    "z-index:5}"
    "#cards{display:flex;flex-wrap:wrap;gap:.6em;margin-top:.6em}"
    ".matrix{border:1px solid #bbb;border-radius:4px;padding:.4em;min-width:11em;max-width:26em}"
    ".matrix:target{outline:3px solid #36c}"
    // A card jumped to lands below the sticky header (its height is set by
    // the script); off-screen cards are not laid out until they come near.
    ".matrix{scroll-margin-top:calc(var(--head,8em) + .5em);content-visibility:auto;"
    "contain-intrinsic-size:auto 14em}"
    "@media (max-width:40em){.matrix{max-width:100%;flex:1 1 100%}}"
    ".matrix h2{font-size:1em;margin:0 0 .2em}"
    ".facts{font-size:.85em;color:#555}"
    ".label{font-size:.85em;color:#063}"
    "pre.t{font-size:.8em;margin:.3em 0;background:#f6f6f6;padding:.2em}"
    // A table opened becomes a table with its arguments as headings.
    "table.t{font:.85em monospace;margin:.3em 0;background:#f6f6f6;border-collapse:collapse}"
    "table.t caption{text-align:left;font-weight:bold}table.t td,table.t th{padding:0 .3em;"
    "text-align:right}table.t th{color:#666;font-weight:normal}"
    ".copy,.formats button{font-size:.75em;padding:0 .3em;margin-left:.2em}"
    ".formats{font-size:.85em}.formats textarea{display:block;width:100%;box-sizing:border-box;"
    "font:.8em monospace}"
    // Diagrams keep their size (their numbers 11 pixels tall) and scroll
    // within a narrow card.
    ".dia{overflow-x:auto}" DIAGRAM_STYLE
    // A diagram clicked opens large over the page; a click closes it.
    ".matrix svg{cursor:zoom-in}.matrix svg.big{position:fixed;left:5%;top:5%;width:90%;"
    "height:90%;background:#fff;border:1px solid #888;z-index:9;"
    "cursor:zoom-out}.matrix.open{content-visibility:visible}"
    "@media print{header{position:static}header label,#out{display:none}#cards{display:block}"
    ".matrix{max-width:none;break-inside:avoid;margin:0 0 .6em;content-visibility:visible}"
    ".matrix h2 label,.matrix h2 .one,.copy,.formats{display:none}"
    // Printed, a card's tables stand side by side: half the pages.
    "table.t,pre.t,.matrix details div{display:inline-table;vertical-align:top;"
    "margin:0 1.2em .3em 0}}"
    "@media (prefers-color-scheme:dark){body,header,svg.big{background:#111;color:#ddd}"
    ".facts{color:#aaa}.label{color:#8c8}pre.t,table.t{background:#222}table.t th{color:#aaa}"
    "svg circle{stroke:#ddd;fill:#111}svg path{stroke:#bbb}svg text{fill:#ddd}}";

// The script stands before the cards, so that the filters work on the
// cards read so far while a large page loads: it looks the cards up at
// each turn, and until the page is read it filters again twice a second.
// The filters are kept in the address (?size=3&text=...), so a filtered
// view can be sent as a link; j and k step to the next and previous card.
const char* const SCRIPT =
    "(function(){"
    "var size=document.getElementById('size'),text=document.getElementById('text'),"
    "fact=document.getElementById('fact'),shown=document.getElementById('shown'),"
    "head=document.querySelector('header'),picked=document.getElementById('picked'),"
    "take=document.getElementById('take'),left='',loading=true,only=null,onlyText='',"
    "note='';"
    "function cards(){return Array.prototype.slice.call(document.querySelectorAll('.matrix'));}"
    // The browser lowercases both sides, so that any name matches as typed.
    "function lower(c){if(c.lower===undefined)c.lower=c.dataset.text.toLowerCase();"
    "return c.lower;}"
    "function keeps(c,s,t,f){if(s!==''&&c.dataset.size!==s)return false;"
    "if(f!==''){var kv=f.split('=');if(c.dataset[kv[0]]!==kv[1])return false;}"
    "if(only!==null&&!only.has(c.dataset.position))return false;"
    "if(/^m[0-9]+$/.test(t))return c.dataset.position===t.slice(1);"
    "return t===''||lower(c).indexOf(t)>=0;}"
    "function apply(){var n=0,all=cards(),s=size.value,t=text.value.toLowerCase().trim(),"
    "f=fact.value;"
    "all.forEach(function(c){var ok=keeps(c,s,t,f);c.style.display=ok?'':'none';if(ok)n++;});"
    "shown.textContent=n+' of '+all.length+' matrices shown'+onlyText+note+"
    "(loading?' (loading)':left);"
    "document.documentElement.style.setProperty('--head',head.offsetHeight+'px');}"
    "function remember(){var q=new URLSearchParams();if(size.value)q.set('size',size.value);"
    "if(text.value)q.set('text',text.value);if(fact.value)q.set('fact',fact.value);"
    "var a=q.toString();history.replaceState(null,'',location.pathname+(a?'?'+a:'')+"
    "location.hash);}"
    "function changed(){only=null;onlyText='';note='';remember();apply();}"
    // A link to a card the filters hide clears the filters first, and says so.
    "function reveal(){var id=decodeURIComponent(location.hash.slice(1)),"
    "c=id?document.getElementById(id):null;"
    "if(c&&c.classList.contains('matrix')&&c.style.display==='none'){size.value='';"
    "text.value='';fact.value='';only=null;onlyText='';remember();"
    "note=' (the filters were cleared to show '+id+')';apply();c.scrollIntoView();}}"
    // "and N more" shows the cards of every pair of that way, and the card.
    "function more(a){var k=a.dataset.of,to=a.dataset.way==='to',"
    "lines=document.getElementById('all-pairs').textContent.split('\\n');"
    "only=new Set([k]);lines.forEach(function(l){var p=l.split(' ');"
    "if(p.length===2&&p[to?0:1]===k)only.add(p[to?1:0]);});"
    "onlyText=', those m'+k+(to?' maps to':' is mapped from')+' (change a filter for all)';"
    "note='';apply();}"
    // pick() writes the commands that take the picked cards out of the stream.
    "function pick(){var ks=cards().filter(function(c){var b=c.querySelector('.pick');"
    "return b&&b.checked;}).map(function(c){return c.dataset.position;});"
    "picked.textContent=ks.length+' picked';save(cards().filter(function(c){"
    "var b=c.querySelector('.pick');return b&&b.checked;}));"
    "take.value=ks.length?'for k in '+ks.join(' ')+'; do matcat -p $k-$k STREAM > "
    "picked.$k.txt; done\\nmatcat'+ks.map(function(k){return ' picked.'+k+'.txt';}).join('')"
    "+' > picked.txt\\n':'';}"
    // The picked cards as a stream: the header, then each matrix from the
    // first level at which it differs from the one before (after an end
    // mark for each level below that), then the end marks.
    "function streamText(picked){var head=document.getElementById('cards').dataset.head;"
    "if(head===undefined||!picked.length)return null;"
    "var out=head.replace('|','\\n')+'\\n',before=null,"
    "ncon=+head.split('|')[1].trim().split(' ')[0];"
    "picked.forEach(function(c){var l=c.dataset.levels.split('|'),k=0;"
    "if(before){while(k<l.length-1&&l[k]===before[k])k++;"
    "for(var e=l.length-1;e>k;e--)out+=' -1\\n';}"
    "for(var j=k;j<l.length;j++)out+=l[j]+'\\n';before=l;});"
    "for(var i=0;i<ncon;i++)out+=' -1';return out+' -1 -1 -1 -1 -1\\n';}"
    "function save(picked,link){link=link||document.getElementById('save');"
    "var out=streamText(picked);if(out===null){link.removeAttribute('href');return;}"
    "if(link.href)URL.revokeObjectURL(link.href);"
    "link.href=URL.createObjectURL(new Blob([out],{type:'text/plain'}));link.dataset.text=out;}"
    // A card's matrix from its entries and the stream's header: the tables
    // as arrays of numbers, null where the page cannot give it back.
    "function matrixOf(c){var head=document.getElementById('cards').dataset.head;"
    "if(head===undefined)return null;var h=head.split('|'),flags=h[0].trim().split(' ')"
    ".map(Number),at=document.getElementById('cards').dataset.flag.split(' ').map(Number),"
    "cs=h[1].trim().split(' '),l=c.dataset.levels.split('|'),n=+l[0]+1,k=1;"
    "function nums(s){return s.trim().split(' ').map(Number);}"
    "function square(s){var v=nums(s),t=[];for(var x=0;x<n;x++)t.push(v.slice(x*n,x*n+n));"
    "return t;}"
    "var m={position:+c.dataset.position,n:n,flags:flags,con:[],has:{neg:flags[at[0]]!==0,"
    "fus:flags[at[1]]!==0,lat:flags[at[2]]!==0,box:flags[at[3]]!==0}};"
    "if(m.has.neg)m.neg=nums(l[k++]);m.ord=square(l[k++]);m.des=nums(l[k++]);"
    "m.aro=square(l[k++]);if(m.has.box)m.box=nums(l[k++]);"
    "for(var i=0;i<+cs[0];i++){var a=+cs[1+2*i],s=l[k++];m.con.push({name:cs[2+2*i],arity:a,"
    "t:a===0?+s:a===1?nums(s):square(s)});}return m;}"
    // What the reader derives: join and meet (the first upper, the last
    // lower bound), the fusion (the first c with a <= b -> c) and whether it
    // residuates, the least designated element and whether it is below every
    // designated one; null where there is no such element.
    "function derived(m){var n=m.n,d={join:[],meet:[],fus:[],fus_ok:true,t_elem:null,t_ok:true};"
    "function le(a,b){var r=m.ord[a];return r!==undefined&&r[b]!==undefined&&r[b]!==0;}"
    "for(var i=0;i<n;i++){d.join.push([]);d.meet.push([]);d.fus.push([]);"
    "for(var j=0;j<n;j++){var u=null,w=null,f=null;for(var z=0;z<n;z++){"
    "if(u===null&&le(i,z)&&le(j,z))u=z;if(le(z,i)&&le(z,j))w=z;"
    "if(f===null&&le(i,m.aro[j][z]))f=z;}d.join[i].push(u);d.meet[i].push(w);d.fus[i].push(f);"
    "if(f===null)d.fus_ok=false;else for(z=0;z<n;z++)if(le(i,m.aro[j][z])!==le(f,z))"
    "d.fus_ok=false;}}"
    "for(i=0;i<n&&d.t_elem===null;i++)if(m.des[i]!==0)d.t_elem=i;"
    "for(i=0;i<n;i++)if(d.t_elem!==null&&m.des[i]!==0&&!le(d.t_elem,i))d.t_ok=false;return d;}"
    "function list(r){return '['+r.map(function(v){return v===null?'null':v;}).join(',')+']';}"
    "function rows(t){return '['+t.map(list).join(',')+']';}"
    "function total(t){return t.every(function(r){return r.indexOf(null)<0;});}"
    // The line matconv --to json writes.
    "function jsonOf(m){var d=derived(m),o='{\"number\":'+m.position+',\"size\":'+m.n+"
    "',\"flags\":'+list(m.flags)+',\"connectives\":['+m.con.map(function(c){"
    "return '{\"name\":'+JSON.stringify(c.name)+',\"arity\":'+c.arity+'}';}).join(',')+']';"
    "if(m.neg)o+=',\"neg\":'+list(m.neg);o+=',\"ord\":'+rows(m.ord)+',\"des\":'+list(m.des)+"
    "',\"aro\":'+rows(m.aro);if(m.box)o+=',\"box\":'+list(m.box);"
    "if(m.con.length)o+=',\"con\":['+m.con.map(function(c){return c.arity===0?c.t:"
    "c.arity===1?list(c.t):rows(c.t);}).join(',')+']';"
    "return o+',\"join\":'+rows(d.join)+',\"meet\":'+rows(d.meet)+',\"fus\":'+rows(d.fus)+"
    "',\"fus_ok\":'+d.fus_ok+',\"t_elem\":'+d.t_elem+',\"t_ok\":'+d.t_ok+'}\\n';}"
    // The interpretation matconv --to ladr writes; a name the format cannot
    // read, a built-in one or a repeated one is written as con<i>.
    "function ladrOf(m){var d=derived(m),names=[],o='% matrix '+m.position+"
    "' of the stream; stream header flags '+m.flags.join(' ')+'\\n',"
    "builtin=['aro','neg','box','fus','meet','join','le','des'];"
    "function flat(t){return '['+t.map(function(r){return r.join(',');}).join(',')+']';}"
    "function taken(x){return builtin.indexOf(x)>=0||names.indexOf(x)>=0||"
    "m.con.some(function(c){return c.name===x;});}"
    "m.con.forEach(function(c,i){var x=c.name;if(!/^[A-Za-z][A-Za-z0-9_]*$/.test(x)||"
    "builtin.indexOf(x)>=0||names.indexOf(x)>=0){var r='con'+i;while(taken(r))r+='_';"
    "o+='% connective '+i+' ('+x+') is written as '+r+'\\n';x=r;}names.push(x);});"
    "o+='interpretation( '+m.n+', [number = '+m.position+', seconds = 0], [\\n';"
    "if(m.neg)o+='    function(neg(_), ['+m.neg.join(',')+']),\\n';"
    "if(m.box)o+='    function(box(_), ['+m.box.join(',')+']),\\n';"
    "o+='    function(aro(_,_), '+flat(m.aro)+'),\\n';"
    "if(m.has.fus&&total(d.fus))o+='    function(fus(_,_), '+flat(d.fus)+'),\\n';"
    "if(m.has.lat&&total(d.meet))o+='    function(meet(_,_), '+flat(d.meet)+'),\\n';"
    "if(m.has.lat&&total(d.join))o+='    function(join(_,_), '+flat(d.join)+'),\\n';"
    "m.con.forEach(function(c,i){o+='    function('+names[i]+(c.arity===0?', ['+c.t+']':"
    "c.arity===1?'(_), ['+c.t.join(',')+']':'(_,_), '+flat(c.t))+'),\\n';});"
    "function bits(r){return r.map(function(v){return v!==0?1:0;});}"
    "return o+'    relation(le(_,_), '+flat(m.ord.map(bits))+'),\\n    relation(des(_), ['+"
    "bits(m.des).join(',')+'])\\n]).\\n\\n';}"
    // A card's copy button opens a row of formats below its title (made
    // here, so that a page of many cards carries one button a card). A
    // format pressed puts the matrix in a box there, selected, and on the
    // clipboard where the browser lets it.
    "function copyRow(b){var c=b.closest('.matrix'),row=c.querySelector('.formats');"
    "if(row){row.remove();return;}row=document.createElement('div');row.className='formats';"
    "row.textContent='copy as ';['stream','JSON','LADR'].forEach(function(as){"
    "var f=document.createElement('button');f.textContent=as;f.className='as';"
    "row.appendChild(f);});c.querySelector('h2').after(row);}"
    "function copy(b){var c=b.closest('.matrix'),row=b.closest('.formats'),"
    "box=row.querySelector('textarea'),m=matrixOf(c),as=b.textContent;"
    "if(!box){box=document.createElement('textarea');box.readOnly=true;box.rows=4;"
    "row.appendChild(box);}"
    "var t=m===null?'':as==='JSON'?jsonOf(m):as==='LADR'?ladrOf(m):streamText([c]);"
    "box.value=m===null?'A name of this stream is not plain text: take the matrix with matcat.':t;"
    "box.dataset.as=as;box.select();"
    "if(m!==null&&navigator.clipboard)navigator.clipboard.writeText(t).then(function(){"
    "box.title=as+' copied';},function(){});}"
    // A table opened is made a real table, its arguments as headings, from
    // the text the page holds it in.
    "function tables(d){d.querySelectorAll('pre.t').forEach(function(p){"
    "var lines=p.textContent.split('\\n'),t=document.createElement('table'),"
    "name=lines[0],hr=t.createTHead().insertRow(),body=t.createTBody();t.className='t';"
    "t.createCaption().textContent=name;"
    "function cell(r,tag,v,scope){var e=document.createElement(tag);e.textContent=v;"
    "if(scope)e.scope=scope;r.appendChild(e);}"
    "cell(hr,'td','');lines[1].trim().split(/ +/).forEach(function(x){cell(hr,'th',x,'col');});"
    "lines.slice(2).forEach(function(line){var r=body.insertRow(),v=line.trim().split(/ +/),"
    "first=/:$/.test(v[0])?v.shift().slice(0,-1):name;cell(r,'th',first,'row');"
    "v.forEach(function(x){cell(r,'td',x);});});p.replaceWith(t);});}"
    "function step(by){var all=cards().filter(function(c){return c.style.display!=='none';});"
    "if(!all.length)return;var at=all.findIndex(function(c){return '#'+c.id===location.hash;});"
    "var next=all[Math.max(0,Math.min(all.length-1,at<0?0:at+by))];"
    "location.hash='#'+next.id;}"
    "var q=new URLSearchParams(location.search);"
    "if(q.get('size'))size.value=q.get('size');if(q.get('text'))text.value=q.get('text');"
    "if(q.get('fact'))fact.value=q.get('fact');"
    "size.addEventListener('change',changed);text.addEventListener('input',changed);"
    "fact.addEventListener('change',changed);window.addEventListener('hashchange',reveal);"
    "window.addEventListener('resize',apply);"
    "document.addEventListener('change',function(e){if(e.target.classList.contains('pick'))"
    "pick();});"
    "document.addEventListener('keydown',function(e){var g=e.target.tagName;"
    "if(g==='INPUT'||g==='SELECT'||g==='TEXTAREA'||e.ctrlKey||e.metaKey||e.altKey)return;"
    "if(e.key==='j')step(1);else if(e.key==='k')step(-1);});"
    "window.addEventListener('beforeprint',function(){"
    "document.querySelectorAll('details').forEach(function(d){d.open=true;});tables(document);});"
    "document.addEventListener('toggle',function(e){if(e.target.open)tables(e.target);},true);"
    "document.addEventListener('click',function(e){var a=e.target;"
    "if(a.classList&&a.classList.contains('more')){more(a);return;}"
    // A card's link saves its own stream, made as the link is followed.
    "if(a.classList&&a.classList.contains('one')){save([a.closest('.matrix')],a);return;}"
    "if(a.classList&&a.classList.contains('copy')){copyRow(a);return;}"
    "if(a.classList&&a.classList.contains('as')){copy(a);return;}"
    "var g=a.closest?a.closest('svg'):null;if(!g)return;g.classList.toggle('big');"
    "g.closest('.matrix').classList.toggle('open',g.classList.contains('big'));});"
    "var timer=setInterval(apply,500);"
    "document.addEventListener('DOMContentLoaded',function(){clearInterval(timer);"
    "loading=false;var gone=document.getElementById('left-out'),all=cards(),sizes={};"
    "if(gone)left='; '+gone.dataset.read+' read, '+gone.dataset.left+' not on the page';"
    // The size menu lists the sizes present.
    "all.forEach(function(c){sizes[c.dataset.size]=1;});"
    "Array.prototype.slice.call(size.options).forEach(function(o){"
    "if(o.value!==''&&!sizes[o.value])o.remove();});"
    "var named=document.querySelector('h1').dataset.name;"
    "document.title=(named?named+': ':'')+all.length+' matrices'+(all.length?' ('+"
    "all[0].dataset.size+' to '+all[all.length-1].dataset.size+' elements)':'');"
    "apply();reveal();});})();";

// The elements of the order as bit sets: up[x] holds the y with x <= y.
struct Bits {
    int n = 0;
    unsigned up[MAXEL] = {};
};

Bits bits_of(const Matrix& m) {
    Bits b;
    b.n = m.siz + 1;
    for (int x = 0; x < b.n; ++x)
        for (int y = 0; y < b.n; ++y)
            if (m.ord[x][y] != 0) b.up[x] |= 1u << y;
    return b;
}

bool below(const Bits& b, int x, int y) {
    return x != y && (b.up[x] >> y & 1u) != 0;
}

// Whether every two elements have a least upper and a greatest lower bound.
bool is_lattice(const Bits& b) {
    for (int x = 0; x < b.n; ++x)
        for (int y = 0; y < b.n; ++y) {
            const unsigned upper = b.up[x] & b.up[y];
            bool least = false, greatest = false;
            for (int z = 0; z < b.n && !least; ++z)
                least = (upper >> z & 1u) != 0 && (upper & ~b.up[z]) == 0;
            for (int z = 0; z < b.n && !greatest; ++z) {
                if ((b.up[z] >> x & 1u) == 0 || (b.up[z] >> y & 1u) == 0) continue;
                bool above_all = true;
                for (int w = 0; w < b.n && above_all; ++w)
                    if ((b.up[w] >> x & 1u) != 0 && (b.up[w] >> y & 1u) != 0)
                        above_all = (b.up[w] >> z & 1u) != 0;
                greatest = above_all;
            }
            if (!least || !greatest) return false;
        }
    return true;
}

// The Hasse diagram laid out in layers by rank (the longest chain below).
// An edge that spans several layers bends through a point of its own in
// each layer between, so that no edge runs through an element it does not
// join. Each layer is ordered by the mean place of the points it meets
// below and above, a few sweeps down and up, which takes most crossings out.
struct Layout {
    int n = 0;                     // the elements are points 0 .. n-1; bends follow
    std::vector<double> x, y;      // of every point
    std::vector<int> rank;         // the layer of every point
    bool cover[MAXEL][MAXEL] = {}; // cover[a][b]: a is covered by b
    // For each cover a < b, in order of a then b: its points from a to b.
    std::vector<std::vector<int>> paths;
    int width = 0, height = 0;
};

// Whether a segment of a path comes within 9 units (a circle's radius and
// a margin) of an element's centre that is not the end of its path.
bool grazes(const Layout& l, const std::vector<std::pair<int, int>>& segments) {
    for (const auto& [low, high] : segments) {
        const double x1 = l.x[static_cast<std::size_t>(low)],
                     y1 = l.y[static_cast<std::size_t>(low)];
        const double dx = l.x[static_cast<std::size_t>(high)] - x1;
        const double dy = l.y[static_cast<std::size_t>(high)] - y1;
        for (int e = 0; e < l.n; ++e) {
            if (e == low || e == high) continue;
            const double ex = l.x[static_cast<std::size_t>(e)] - x1;
            const double ey = l.y[static_cast<std::size_t>(e)] - y1;
            const double t = std::clamp((ex * dx + ey * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            const double fx = ex - t * dx, fy = ey - t * dy;
            if (fx * fx + fy * fy < 81.0) return true;
        }
    }
    return false;
}

Layout layout_of(const Bits& b) {
    Layout l;
    l.n = b.n;
    for (int a = 0; a < b.n; ++a)
        for (int c = 0; c < b.n; ++c) {
            if (!below(b, a, c)) continue;
            bool between = false;
            for (int z = 0; z < b.n && !between; ++z) between = below(b, a, z) && below(b, z, c);
            l.cover[a][c] = !between;
        }
    l.rank.assign(static_cast<std::size_t>(b.n), 0);
    for (int pass = 0; pass < b.n; ++pass)
        for (int a = 0; a < b.n; ++a)
            for (int c = 0; c < b.n; ++c)
                if (l.cover[a][c])
                    l.rank[static_cast<std::size_t>(c)] =
                        std::max(l.rank[static_cast<std::size_t>(c)],
                                 l.rank[static_cast<std::size_t>(a)] + 1);
    // The bends, and the segments between neighbouring layers.
    std::vector<std::pair<int, int>> segments; // (lower point, upper point)
    for (int a = 0; a < b.n; ++a)
        for (int c = 0; c < b.n; ++c) {
            if (!l.cover[a][c]) continue;
            std::vector<int> path{a};
            for (int k = l.rank[static_cast<std::size_t>(a)] + 1;
                 k < l.rank[static_cast<std::size_t>(c)]; ++k) {
                path.push_back(static_cast<int>(l.rank.size()));
                l.rank.push_back(k);
            }
            path.push_back(c);
            for (std::size_t k = 0; k + 1 < path.size(); ++k)
                segments.emplace_back(path[k], path[k + 1]);
            l.paths.push_back(std::move(path));
        }
    const std::size_t points = l.rank.size();
    const int top = points == 0 ? 0 : *std::max_element(l.rank.begin(), l.rank.end());
    std::vector<std::vector<int>> layers(static_cast<std::size_t>(top) + 1);
    for (std::size_t p = 0; p < points; ++p)
        layers[static_cast<std::size_t>(l.rank[p])].push_back(static_cast<int>(p));
    std::vector<double> place(points, 0.0);
    auto number = [&](const std::vector<int>& layer) {
        for (std::size_t k = 0; k < layer.size(); ++k)
            place[static_cast<std::size_t>(layer[k])] = static_cast<double>(k);
    };
    for (const auto& layer : layers) number(layer);
    auto sweep = [&](std::vector<int>& layer, bool from_below) {
        std::vector<double> sum(points, 0.0), count(points, 0.0);
        for (const auto& [low, high] : segments) {
            const int self = from_below ? high : low, other = from_below ? low : high;
            sum[static_cast<std::size_t>(self)] += place[static_cast<std::size_t>(other)];
            count[static_cast<std::size_t>(self)] += 1;
        }
        auto key = [&](int p) {
            const auto q = static_cast<std::size_t>(p);
            return count[q] > 0 ? sum[q] / count[q] : place[q];
        };
        std::stable_sort(layer.begin(), layer.end(), [&](int p, int q) { return key(p) < key(q); });
        number(layer);
    };
    for (int round = 0; round < 4; ++round) {
        for (std::size_t k = 1; k < layers.size(); ++k) sweep(layers[k], true);
        for (std::size_t k = layers.size(); k-- > 1;) sweep(layers[k - 1], false);
    }
    std::size_t widest = 1;
    for (const auto& layer : layers) widest = std::max(widest, layer.size());
    l.width = static_cast<int>(widest) * 30 + 26;
    l.x.assign(points, 0.0);
    l.y.assign(points, 0.0);
    // A segment between two layers meets elements only at its ends' layers,
    // but a flat one can still graze a circle beside its end. The layers
    // move apart until no segment comes within a circle (and a margin) of
    // an element it does not join.
    for (int gap = 30;; gap += 10) {
        l.height = (static_cast<int>(layers.size()) - 1) * gap + 38;
        for (std::size_t k = 0; k < layers.size(); ++k) {
            const auto& layer = layers[k];
            for (std::size_t j = 0; j < layer.size(); ++j) {
                const auto p = static_cast<std::size_t>(layer[j]);
                // Room on the right for the last element's number.
                l.x[p] = (static_cast<double>(j) + 0.5) * (l.width - 14) /
                         static_cast<double>(layer.size());
                l.y[p] = l.height - 14 - gap * static_cast<double>(k);
            }
        }
        if (gap >= 150 || !grazes(l, segments)) break;
    }
    return l;
}

// Where an element's number goes: right of its circle, else left, above or
// below, the first place whose box no edge crosses and no other circle
// touches; right of it when none is clear.
struct Place {
    double x, y; // the text's anchor: the middle of its baseline
};

bool box_is_clear(const Layout& l, int self, double left, double top, double right, double bottom) {
    for (int e = 0; e < l.n; ++e) {
        if (e == self) continue;
        const auto p = static_cast<std::size_t>(e);
        const double cx = std::clamp(l.x[p], left, right), cy = std::clamp(l.y[p], top, bottom);
        if ((cx - l.x[p]) * (cx - l.x[p]) + (cy - l.y[p]) * (cy - l.y[p]) < 49.0) return false;
    }
    for (const std::vector<int>& path : l.paths)
        for (std::size_t k = 0; k + 1 < path.size(); ++k) {
            const auto a = static_cast<std::size_t>(path[k]);
            const auto b = static_cast<std::size_t>(path[k + 1]);
            // Points along the segment, a unit apart.
            const double dx = l.x[b] - l.x[a], dy = l.y[b] - l.y[a];
            const int steps = static_cast<int>(std::sqrt(dx * dx + dy * dy)) + 1;
            for (int t = 0; t <= steps; ++t) {
                const double x = l.x[a] + dx * t / steps, y = l.y[a] + dy * t / steps;
                if (x >= left && x <= right && y >= top && y <= bottom) return false;
            }
        }
    return true;
}

Place label_place(const Layout& l, int e) {
    const auto p = static_cast<std::size_t>(e);
    const double half = e >= 10 ? 6.5 : 3.5; // half the width of the number at 11 px
    const Place tries[] = {{l.x[p] + 13, l.y[p] + 4}, {l.x[p] - 13, l.y[p] + 4},
                           {l.x[p] + 10, l.y[p] - 9}, {l.x[p] + 10, l.y[p] + 17},
                           {l.x[p] - 10, l.y[p] - 9}, {l.x[p] - 10, l.y[p] + 17}};
    for (const Place& at : tries)
        if (box_is_clear(l, e, at.x - half, at.y - 8, at.x + half, at.y + 1)) return at;
    return tries[0];
}

// The diagram's svg element; `alone` makes it a document of its own, with
// its namespace and the page's look inside it.
void hasse_svg(const Matrix& m, const Layout& l, bool alone, FILE* out) {
    // What the diagram says, as text for a screen reader: its covers and
    // its designated set.
    std::string said = "Hasse diagram:";
    const char* sep = " ";
    for (const std::vector<int>& path : l.paths) {
        said.append(sep).append(std::to_string(path.front()));
        said.append(" below ").append(std::to_string(path.back()));
        sep = ", ";
    }
    said.append("; designated:");
    for (int a = 0; a < l.n; ++a)
        if (m.des[a] != 0) said.append(" ").append(std::to_string(a));
    std::fprintf(out,
                 "%s<svg%s viewBox=\"0 0 %d %d\" width=\"%d\" height=\"%d\" "
                 "role=\"img\" aria-label=\"%s\">%s",
                 alone ? "" : "<div class=\"dia\">",
                 alone ? " xmlns=\"http://www.w3.org/2000/svg\"" : "", l.width, l.height, l.width,
                 l.height, said.c_str(), alone ? "<style>" DIAGRAM_STYLE "</style>" : "");
    // Every edge in one path, a move to its lower end and a line through its
    // bends: a diagram of a few elements rather than one for each edge makes
    // a page of many cards load in a fifth less time.
    if (!l.paths.empty()) {
        std::fputs("<path d=\"", out);
        for (const std::vector<int>& path : l.paths)
            for (std::size_t k = 0; k < path.size(); ++k) {
                const auto p = static_cast<std::size_t>(path[k]);
                std::fprintf(out, "%c%.0f %.0f", k == 0 ? 'M' : 'L', l.x[p], l.y[p]);
            }
        std::fputs("\"/>", out);
    }
    for (int a = 0; a < l.n; ++a) {
        const auto p = static_cast<std::size_t>(a);
        std::fprintf(out, "<circle%s cx=\"%.0f\" cy=\"%.0f\" r=\"7\"/>",
                     m.des[a] != 0 ? " class=\"d\"" : "", l.x[p], l.y[p]);
        const Place at = label_place(l, a);
        std::fprintf(out, "<text x=\"%.0f\" y=\"%.0f\">%d</text>", at.x, at.y, a);
    }
    std::fputs(alone ? "</svg>\n" : "</svg></div>", out);
}

// Tables as aligned text (a third of the bytes of table markup): a head
// row of the arguments, then a row for each first argument; a dash where
// the table has no element.
void entry(const Matrix& m, int v, FILE* out) {
    if (is_element(m, v))
        std::fprintf(out, " %2d", v);
    else
        std::fputs("  -", out);
}

void head_row(const Matrix& m, const std::string& name, FILE* out) {
    std::fprintf(out, "<pre class=\"t\"><b>%s</b>\n   ", name.c_str());
    for (int x = 0; x <= m.siz; ++x) std::fprintf(out, " %2d", x);
    std::fputc('\n', out);
}

void unary_table(const Matrix& m, const std::string& name, const int* t, FILE* out) {
    head_row(m, name, out);
    std::fputs("   ", out);
    for (int x = 0; x <= m.siz; ++x) entry(m, t[x], out);
    std::fputs("</pre>", out);
}

void binary_table(const Matrix& m, const std::string& name, const int (*t)[MAXEL], FILE* out) {
    head_row(m, name, out);
    for (int x = 0; x <= m.siz; ++x) {
        std::fprintf(out, "%2d:", x);
        for (int y = 0; y <= m.siz; ++y) entry(m, t[x][y], out);
        if (x < m.siz) std::fputc('\n', out);
    }
    std::fputs("</pre>", out);
}

constexpr std::size_t PAGE_BYTES = std::size_t{64} << 20;
constexpr std::size_t LISTED = 40; // links listed each way, then a count

// The homomorphisms of a pair file between matrices on the page: for each
// position, the first LISTED it maps to and that map to it, and how many in
// all, so that memory is bounded by the page, not by the file.
struct Links {
    std::vector<long long> first;
    long long count = 0;
    void add(long long k) {
        if (first.size() < LISTED) first.push_back(k);
        ++count;
    }
};
// Every pair as well while they are at most ALL_PAIRS, for the page to
// open "and N more" (some 12 bytes a pair on the page).
constexpr std::size_t ALL_PAIRS = 1000000;
struct PairLists {
    std::vector<Links> to, from;
    long long highest = 0; // the highest position the file names
    std::vector<std::pair<long long, long long>> all;
    bool all_kept = true;
    void add(long long a, long long b) {
        const auto need = static_cast<std::size_t>(std::max(a, b)) + 1;
        if (to.size() < need) {
            to.resize(need);
            from.resize(need);
        }
        to[static_cast<std::size_t>(a)].add(b);
        from[static_cast<std::size_t>(b)].add(a);
        if (all_kept && all.size() < ALL_PAIRS) {
            all.emplace_back(a, b);
        } else if (all_kept) {
            all_kept = false;
            all = {};
        }
    }
    const Links* of(const std::vector<Links>& lists, long long k) const {
        return k >= 0 && static_cast<std::size_t>(k) < lists.size()
                   ? &lists[static_cast<std::size_t>(k)]
                   : nullptr;
    }
};

// A position as the pair lines write it ("m17"), or -1.
long long position_token(const char* word, const char* end) {
    if (end - word < 2 || word[0] != 'm') return -1;
    long long v = 0;
    for (const char* p = word + 1; p < end; ++p) {
        if (*p < '0' || *p > '9' || v > 1000000000000LL) return -1;
        v = v * 10 + (*p - '0');
    }
    return v >= 1 ? v : -1;
}

// The side files the page reads, named in messages by what they are
// ("pair", "label") and their path: opened, or the run fails; closed at
// their end, where a read error is the run's failure.
FILE* open_read_file(const char* what, const char* path) {
    FILE* f = std::fopen(path, "r");
    if (f != nullptr) return f;
    const std::string message = std::string("cannot open ") + what + " file '" + printable(path) +
                                "': " + std::strerror(errno);
    Abort_text(message.c_str());
}

void close_read_file(FILE* f, const char* what, const char* path) {
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (!failed) return;
    const std::string message =
        std::string("read error in ") + what + " file '" + printable(path) + "'";
    Abort_text(message.c_str());
}

// Reads the lines of homomorphic or nonconst ("NAME mA mB"; '#' lines are
// comments), keeping the pairs of matrices on the page (positions up to
// `limit`); stops through Abort on a line that is neither.
PairLists read_pairs(const char* path, long long limit) {
    PairLists pairs;
    FILE* f = open_read_file("pair", path);
    std::string line;
    long long number = 0;
    for (int c = 0; c != EOF;) {
        line.clear();
        while ((c = std::fgetc(f)) != EOF && c != '\n') line += static_cast<char>(c);
        if (c == EOF && line.empty()) break;
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const char* words[3] = {};
        const char* ends[3] = {};
        int count = 0;
        const char* p = line.c_str();
        while (*p != 0) {
            while (*p == ' ' || *p == '\t') ++p;
            if (*p == 0) break;
            const char* start = p;
            while (*p != 0 && *p != ' ' && *p != '\t') ++p;
            if (count < 3) {
                words[count] = start;
                ends[count] = p;
            }
            ++count;
        }
        const long long a = count == 3 ? position_token(words[1], ends[1]) : -1;
        const long long b = count == 3 ? position_token(words[2], ends[2]) : -1;
        if (a < 0 || b < 0) {
            std::fclose(f);
            const std::string message = std::string("pair file '") + printable(path) + "': line " +
                                        std::to_string(number) + " is not a pair line (NAME mA mB)";
            Abort_text(message.c_str());
        }
        pairs.highest = std::max(pairs.highest, std::max(a, b));
        if (a <= limit && b <= limit) pairs.add(a, b);
    }
    close_read_file(f, "pair", path);
    return pairs;
}

// The labels of a selector's full view (-P) of the stream: the lines of each
// "Matrix mN" block after its last table row (a line with '|'), but for the
// trailer's totals, joined by "; ".
std::vector<std::string> read_labels(const char* path, long long limit, long long& highest) {
    std::vector<std::string> labels;
    FILE* f = open_read_file("label", path);
    long long at = -1;
    std::string line, pending;
    auto finish = [&] {
        if (at >= 1 && at <= limit && !pending.empty()) {
            if (labels.size() <= static_cast<std::size_t>(at))
                labels.resize(static_cast<std::size_t>(at) + 1);
            labels[static_cast<std::size_t>(at)] = pending;
        }
        pending.clear();
    };
    for (int c = 0; c != EOF;) {
        line.clear();
        while ((c = std::fgetc(f)) != EOF && c != '\n') line += static_cast<char>(c);
        long long position = 0;
        char tail = 0;
        if (std::sscanf(line.c_str(), " Matrix m%lld%c", &position, &tail) == 1) {
            finish();
            at = position;
            highest = std::max(highest, position);
        } else if (line.find('|') != std::string::npos) {
            pending.clear();
        } else if (line.find_first_not_of(' ') != std::string::npos &&
                   line.rfind(" Total read:", 0) != 0 && line.rfind(" Total written:", 0) != 0) {
            if (!pending.empty()) pending += "; ";
            pending += line.substr(line.find_first_not_of(' '));
        }
    }
    finish();
    close_read_file(f, "label", path);
    if (at < 0) {
        const std::string message = std::string("label file '") + printable(path) +
                                    "' holds no \"Matrix mN\" heading (a selector's -P output)";
        Abort_text(message.c_str());
    }
    return labels;
}

// The links of one way ("to" or "from"); "and N more" shows them all
// when the page holds every pair.
void pair_links(const char* what, const char* way, long long self, const Links* links,
                bool openable, FILE* out) {
    if (links == nullptr || links->count == 0) return;
    std::fprintf(out, "<div class=\"pairs\">%s:", what);
    for (long long k : links->first) std::fprintf(out, " <a href=\"#m%lld\">m%lld</a>", k, k);
    const long long more = links->count - static_cast<long long>(links->first.size());
    if (more > 0 && openable)
        std::fprintf(out,
                     " <a href=\"#m%lld\" class=\"more\" data-way=\"%s\" data-of=\"%lld\">and "
                     "%lld more</a>",
                     self, way, self, more);
    else if (more > 0)
        std::fprintf(out, " and %lld more", more);
    std::fputs("</div>", out);
}

// The last part of a path, for the page's title.
std::string base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// A label as text, with "Isomorphic to matrix N" a link to that card.
std::string label_html(const std::string& label) {
    const std::string words = "Isomorphic to matrix ";
    const std::size_t at = label.find(words);
    std::size_t end = at == std::string::npos ? at : at + words.size();
    while (end != std::string::npos && end < label.size() && label[end] >= '0' && label[end] <= '9')
        ++end;
    if (at == std::string::npos || end == at + words.size()) return xml_text(label);
    const std::string number = label.substr(at + words.size(), end - at - words.size());
    return xml_text(label.substr(0, at)) + "<a href=\"#m" + number + "\">" +
           xml_text(label.substr(at, end - at)) + "</a>" + xml_text(label.substr(end));
}

// The matrix's entries as the stream writes them, a level to a line ('|'
// between them): the size, then the levels of the header, every value after
// a blank (a nullary connective's without it). The page joins the picked
// cards' entries into a stream.
std::string stream_levels(const Matrix& m) {
    std::string out(" ");
    out.append(std::to_string(m.siz));
    const int n = m.siz + 1;
    auto row = [&](const int* values, int count) {
        out += '|';
        for (int k = 0; k < count; ++k) out.append(" ").append(std::to_string(values[k]));
    };
    auto square = [&](const int(*t)[MAXEL]) {
        out += '|';
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) out.append(" ").append(std::to_string(t[x][y]));
    };
    if (has_neg(m)) row(m.neg, n);
    square(m.ord);
    row(m.des, n);
    square(m.aro);
    if (has_box(m)) row(m.box, n);
    for (int c = 0; c < m.ncon; ++c) {
        if (m.conarity[c] == 0)
            out.append("|").append(std::to_string(m.connull[c]));
        else if (m.conarity[c] == 1)
            row(m.conmon[c], n);
        else
            square(m.condy[c]);
    }
    return out;
}

// One card: the summary, then the tables folded below it.
void html_card(const Matrix& m, const PairLists* pairs, const std::string& label, FILE* out) {
    const Bits b = bits_of(m);
    // A relation that is no partial order has no Hasse diagram.
    const char* fault = order_fault(m);
    const bool lattice = fault == nullptr && is_lattice(b);
    int designated = 0;
    for (int x = 0; x <= m.siz; ++x) designated += m.des[x] != 0 ? 1 : 0;
    const bool residuated = m.fus_ok != 0;
    char facts[200];
    char order[64];
    if (fault != nullptr)
        std::snprintf(order, sizeof order, "the order is %s, so no partial order", fault);
    else
        std::snprintf(order, sizeof order, "%s", lattice ? "lattice" : "not a lattice");
    std::snprintf(facts, sizeof facts, "%d elements; %s; %s; %d designated", m.siz + 1, order,
                  residuated ? "residuated" : "not residuated", designated);
    // What the text filter looks in: the position and the facts, and the
    // names of the connectives.
    std::string search = "m";
    search += std::to_string(m.totread);
    search += ' ';
    search += facts;
    for (int c = 0; c < m.ncon; ++c) {
        search += ' ';
        search += m.conname[c];
    }
    search += ' ';
    search += label;
    std::fprintf(out,
                 "<section class=\"matrix\" id=\"m%lld\" data-position=\"%lld\" data-size=\"%d\" "
                 "data-lattice=\"%d\" data-residuated=\"%d\" data-text=\"%s\" data-levels=\"%s\">",
                 m.totread, m.totread, m.siz + 1, lattice ? 1 : 0, residuated ? 1 : 0,
                 xml_text(search).c_str(), stream_levels(m).c_str());
    std::fprintf(out,
                 "<h2>Matrix m%lld <label><input type=\"checkbox\" class=\"pick\"> pick"
                 "</label> <a class=\"one\" href=\"#m%lld\" download=\"m%lld.txt\">stream</a> "
                 "<button class=\"copy\">copy</button></h2>",
                 m.totread, m.totread, m.totread);
    if (fault == nullptr) hasse_svg(m, layout_of(b), false, out);
    std::fprintf(out, "<div class=\"facts\">%s</div>", facts);
    if (!label.empty())
        std::fprintf(out, "<div class=\"label\">%s</div>", label_html(label).c_str());
    if (pairs != nullptr) {
        pair_links("maps to", "to", m.totread, pairs->of(pairs->to, m.totread), pairs->all_kept,
                   out);
        pair_links("mapped from", "from", m.totread, pairs->of(pairs->from, m.totread),
                   pairs->all_kept, out);
    }
    std::fputs("<details><summary>tables</summary>", out);
    if (has_neg(m)) unary_table(m, "~", m.neg, out);
    binary_table(m, "&le;", m.ord, out);
    std::fputs("<div>designated:", out);
    for (int x = 0; x <= m.siz; ++x)
        if (m.des[x] != 0) std::fprintf(out, " %d", x);
    std::fputs("</div>", out);
    binary_table(m, "&rarr;", m.aro, out);
    if (residuated) binary_table(m, "fusion", m.fus, out);
    if (has_box(m)) unary_table(m, "&#9633;", m.box, out);
    for (int c = 0; c < m.ncon; ++c) {
        const std::string name = xml_text(m.conname[c]);
        if (m.conarity[c] == 0)
            std::fprintf(out, "<div>%s = %d</div>", name.c_str(), m.connull[c]);
        else if (m.conarity[c] == 1)
            unary_table(m, name, m.conmon[c], out);
        else
            binary_table(m, name, m.condy[c], out);
    }
    std::fputs("</details></section>\n", out);
}

} // namespace

void stream_to_html(Input& in, const HtmlPage& page, FILE* out) {
    const char* const pair_file = page.pair_file;
    const char* const label_file = page.label_file;
    const char* const name = page.name;
    const long long limit = page.limit;
    PairLists pairs;
    if (pair_file != nullptr) pairs = read_pairs(pair_file, limit);
    std::vector<std::string> labels;
    long long highest_label = 0;
    if (label_file != nullptr) labels = read_labels(label_file, limit, highest_label);
    const std::string none;
    std::unique_ptr<Matrix> owner = mat_initial();
    Matrix& m = *owner;
    m.totread = 0;
    read_header(in, m);
    std::fprintf(
        out,
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Matrices</title><style>%s</style></head><body>\n<header><h1 data-name=\"%s\">"
        "Matrices%s%s</h1>",
        STYLE, name != nullptr ? xml_text(base_name(name)).c_str() : "",
        name != nullptr ? " of " : "", name != nullptr ? xml_text(base_name(name)).c_str() : "");
    std::fputs("<label>Size <select id=\"size\"><option value=\"\">any</option>", out);
    for (int n = 2; n <= MAXEL; ++n) std::fprintf(out, "<option>%d</option>", n);
    std::fputs("</select></label> <label>Text <input id=\"text\" type=\"search\"></label> "
               "<label>Fact <select id=\"fact\"><option value=\"\">any</option>"
               "<option value=\"lattice=1\">lattice</option>"
               "<option value=\"lattice=0\">not a lattice</option>"
               "<option value=\"residuated=1\">residuated</option>"
               "<option value=\"residuated=0\">not residuated</option></select></label> "
               "<span id=\"shown\"></span> <details id=\"out\"><summary id=\"picked\">0 "
               "picked</summary><textarea id=\"take\" readonly rows=\"3\" cols=\"72\" "
               "placeholder=\"tick the cards to take out\"></textarea><div>the commands that "
               "take the picked matrices out of the stream (STREAM: its file), or "
               "<a id=\"save\" download=\"picked.txt\">save them as a stream</a></div></details>"
               "</header>\n",
               out);
    std::fprintf(out, "<script>%s</script>\n", SCRIPT);
    // The stream's header as it is written, for saving the picked cards;
    // left out where a name is not plain text the page can give back.
    std::string head;
    for (int f : m.flags) head.append(" ").append(std::to_string(f));
    head.append("| ").append(std::to_string(m.ncon)); // '|' between the lines
    bool plain = true;
    for (int c = 0; c < m.ncon; ++c) {
        head.append(" ").append(std::to_string(m.conarity[c])).append(" ").append(m.conname[c]);
        for (const char* p = m.conname[c]; *p != 0; ++p)
            plain = plain && *p > ' ' && *p < 127 && *p != '\\' && *p != '|';
    }
    if (plain)
        // With the places of the flags the page reads: negation, fusion,
        // lattice, necessity.
        std::fprintf(out, "<div id=\"cards\" data-head=\"%s\" data-flag=\"%d %d %d %d\">\n",
                     xml_text(head).c_str(), FLAG_NEG, FLAG_FUS, FLAG_LAT, FLAG_BOX);
    else
        std::fputs("<div id=\"cards\">\n", out);
    // The page holds the first `limit` matrices, and no more cards than
    // fit in PAGE_BYTES: a browser takes half a minute over 300 MB.
    long long left_out = 0, on_page = 0;
    std::size_t bytes = 0;
    char* card = nullptr;
    std::size_t card_size = 0;
    for (int more = in.failed ? 0 : newsiz(in, m); more == 1; more = newcase(in, m)) {
        ++m.totread;
        if (left_out > 0 || m.totread > limit) {
            ++left_out;
            continue;
        }
        const auto at = static_cast<std::size_t>(m.totread);
        FILE* buffer = open_memstream(&card, &card_size);
        if (buffer == nullptr) Abort_text("out of memory");
        // A card is named by the matrix's place in the stream it came from,
        // where the caller knows it.
        const long long read = m.totread;
        if (page.positions != nullptr && at <= page.positions->size())
            m.totread = (*page.positions)[at - 1];
        html_card(m, pair_file != nullptr ? &pairs : nullptr,
                  at < labels.size() ? labels[at] : none, buffer);
        m.totread = read;
        std::fclose(buffer);
        if (bytes + card_size > PAGE_BYTES && on_page > 0) {
            ++left_out;
        } else {
            std::fwrite(card, 1, card_size, out);
            bytes += card_size;
            ++on_page;
            check_output();
        }
        std::free(card);
        card = nullptr;
    }
    // A side file that names matrices the stream does not hold belongs to
    // another stream: the page is left without its end, as at a fault.
    auto beyond = [&](const char* what, const char* path, long long highest) {
        if (path == nullptr || highest <= m.totread) return;
        flush_output();
        const std::string message = std::string(what) + " file '" + printable(path) + "' names m" +
                                    std::to_string(highest) + ", but the stream holds " +
                                    std::to_string(m.totread) + " " + matrices_word(m.totread) +
                                    ": it belongs to another stream";
        Abort_text(message.c_str());
    };
    if (!in.failed) {
        beyond("pair", pair_file, pairs.highest);
        beyond("label", label_file, highest_label);
    }
    std::fputs("</div>\n", out);
    // Every pair, as numbers, for "and N more".
    if (pair_file != nullptr && pairs.all_kept) {
        std::fputs("<script type=\"text/plain\" id=\"all-pairs\">", out);
        for (const auto& [a, b] : pairs.all) std::fprintf(out, "%lld %lld\n", a, b);
        std::fputs("</script>\n", out);
    }
    if (left_out > 0)
        std::fprintf(out,
                     "<p id=\"left-out\" data-left=\"%lld\" data-read=\"%lld\">%lld matrices "
                     "after the first %lld are left out.</p>\n",
                     left_out, m.totread, left_out, on_page);
    std::fputs("</body></html>\n", out);
    flush_output();
    if (left_out > 0)
        std::fprintf(stderr, "matconv: the page holds the first %lld matrices; %lld left out\n",
                     on_page, left_out);
    abort_if_failed(in);
}

bool hasse_svg_alone(const Matrix& m, FILE* out) {
    if (order_fault(m) != nullptr) return false;
    const Bits b = bits_of(m);
    hasse_svg(m, layout_of(b), true, out);
    return true;
}

/*
 * Holds the browser side of the preview as string constants: CSS for the page, CSS and markup for
 * the specimens, and the program that draws the styles. At load the program parses the JSON data,
 * indexes rules and record numbers, draws the summary and the list of names, then shows the page
 * of styles that the address points to. A page starts as bare headings, and fill() completes a
 * section when it comes near the view or is jumped to. The constants refer to each other by id,
 * class and data attribute, so a rename in one must be followed in the others.
 */
#include "cli/preview/page_script.h"

namespace cssfilter::cli {

// Some rules here carry behaviour, not just looks. overflow-anchor:none turns off the browser's
// own scroll anchoring, because the script already calls scrollBy when a section above the view
// grows, and both together would move the view twice. The min-height of section.style gives
// unfilled sections some height; without it many headings would fit near the view and be filled at
// once. contain:layout paint keeps a specimen's positioned or overflowing content inside its box,
// and min-width:0 lets a grid column shrink below its content's width. The attribute selectors
// must match the outcome names and count keys that the script writes.
const char* const kPageStyle = R"(
:root{--kept:#1a7f37;--changed:#9a6700;--dropped:#cf222e;--added:#0969da;--muted:#57606a;--line:#d0d7de}
*{box-sizing:border-box}
body{overflow-anchor:none;margin:0;font:15px/1.45 system-ui,"DejaVu Sans",sans-serif;color:#1f2328;background:#f6f8fa}
header,#summary,#find,main,nav.pager{max-width:1240px;margin:0 auto;padding:0 24px}
header{padding-top:22px}
h1{font-size:24px;margin:0 0 4px}
h1 .source{font-family:ui-monospace,"DejaVu Sans Mono",monospace;font-weight:500}
.lead{color:var(--muted);margin:0 0 14px}
#summary h2,#find h2{font-size:16px;margin:14px 0 6px}
p.what{color:var(--muted);font-size:13px;margin:2px 0 8px}
p.cut{padding:8px 12px;border-radius:6px;background:#fff8c5}
.counts{display:flex;flex-wrap:wrap;gap:10px;list-style:none;padding:0;margin:0}
.counts li{background:#fff;border:1px solid var(--line);border-radius:6px;padding:6px 14px;min-width:96px}
.counts .number{display:block;font-size:22px;font-weight:600}
.counts li[data-count=kept] .number{color:var(--kept)}
.counts li[data-count=changed] .number{color:var(--changed)}
.counts li[data-count=dropped] .number{color:var(--dropped)}
.counts li[data-count=added] .number{color:var(--added)}
.convert{padding:8px 12px;border-radius:6px;margin:12px 0 0;background:#dafbe1}
.convert.failed{background:#ffebe9}
ul.plain{margin:4px 0;padding-left:20px}
#find input{font:inherit;width:min(480px,100%);padding:5px 9px;border:1px solid var(--line);border-radius:6px}
ol.index{columns:3 300px;column-gap:28px;margin:6px 0 0;padding-left:28px;font-size:13px}
ol.index li{break-inside:avoid;padding:1px 0}
ol.index .kind,ol.index .tally,p.more{color:var(--muted);font-size:12px}
nav.pager{display:flex;flex-wrap:wrap;gap:6px;align-items:center;margin-top:14px}
nav.pager button{font:inherit;font-size:13px;border:1px solid var(--line);background:#fff;border-radius:5px;padding:2px 9px;cursor:pointer}
nav.pager button[aria-current=page]{background:#0969da;color:#fff;border-color:#0969da}
section.style{background:#fff;border:1px solid var(--line);border-radius:8px;margin:18px 0;padding:14px 18px;min-height:120px}
section.style h2{font-size:18px;margin:0 0 10px;display:flex;flex-wrap:wrap;gap:8px;align-items:baseline}
.style-name,code,pre{font-family:ui-monospace,"DejaVu Sans Mono",monospace}
.badge{font-size:12px;font-weight:500;border-radius:10px;padding:1px 9px;background:#eaeef2;color:#424a53}
.badge.frame{background:#fff1c2}
.specimens{display:grid;grid-template-columns:1fr 1fr;gap:16px}
figure{margin:0;min-width:0}
figcaption{font-size:12px;text-transform:uppercase;letter-spacing:.04em;color:var(--muted);margin:0 0 4px}
div.specimen{display:block;position:relative;contain:layout paint;border:1px solid var(--line);border-radius:4px;background:#fff;min-height:60px}
.no-css{display:flex;align-items:center;justify-content:center;min-height:100px;border:1px dashed var(--line);border-radius:4px;color:var(--muted);padding:12px;text-align:center}
pre.css{font-size:12px;line-height:1.4;background:#f6f8fa;border-radius:4px;padding:8px 10px;margin:6px 0 0;white-space:pre-wrap;overflow-wrap:anywhere;tab-size:4}
ul.differences{list-style:none;padding:0;margin:12px 0 0}
li.difference{border-left:3px solid var(--line);padding:2px 0 2px 10px;margin:6px 0}
li.difference[data-outcome=changed]{border-color:var(--changed)}
li.difference[data-outcome=dropped],li.difference[data-outcome=no-css]{border-color:var(--dropped)}
li.difference[data-outcome=added]{border-color:var(--added)}
.outcome{font-size:11px;font-weight:700;text-transform:uppercase;letter-spacing:.04em;margin-right:6px}
li[data-outcome=changed] .outcome{color:var(--changed)}
li[data-outcome=dropped] .outcome,li[data-outcome=no-css] .outcome{color:var(--dropped)}
li[data-outcome=added] .outcome{color:var(--added)}
li[data-outcome=overridden] .outcome{color:var(--muted)}
code{font-size:13px;background:#eff1f3;padding:0 4px;border-radius:3px}
.where{color:var(--muted);font-size:12px;margin-left:6px}
ul.notes{margin:2px 0 0;padding-left:18px;color:#424a53}
p.kept{margin:10px 0 0;color:var(--muted)}
p.kept code{color:var(--kept)}
)";

// Selectors stop at a shadow root but inheritance does not, so all:initial on the host keeps the
// page's font and colour from reaching the specimen. It also resets display, which is why block
// follows it. The page's own div.specimen rule still applies, since normal rules from outside win
// over :host. flow-root makes the ground enclose floats and margins, so the box grows with them.
// p{margin:0} removes the browser's default paragraph margins, so space around the styled
// paragraph comes from its style attribute, which outranks these rules.
const char* const kSpecimenStyle =
    ":host{all:initial;display:block}"
    ".ground{display:flow-root;background:#fff;color:#000;margin:0;padding:10px 12px;font:16px/1.35 serif}"
    "p{margin:0}"
    ".context{color:#8a8a8a;font:13px/1.3 sans-serif}";

// The script looks both templates up by id once and clones their content for each specimen; kind 2
// gets the character template, and kinds 0 and 1 get the paragraph one. Each template needs an
// element with class styled, because specimen() sets the style attribute on the first match
// without checking for null, and an exception there would leave the section half filled. The
// styled paragraph holds several sentences so that it can wrap, which lets line height, alignment
// and a first-line indent show. The sentence around the styled span has no context class, so it
// keeps the ground's 16px black text for comparison.
const char* const kSpecimenTemplates =
    "<template id=\"paragraph-specimen\"><div class=\"ground\"><p class=\"context\">The paragraph before.</p>"
    "<p class=\"styled\">The quick brown fox jumps over the lazy dog. Pack my box with five dozen liquor jugs. "
    "How vexingly quick daft zebras jump, while the five boxing wizards jump quickly.</p>"
    "<p class=\"context\">The paragraph after.</p></div></template>"
    "<template id=\"character-specimen\"><div class=\"ground\"><p>A sentence in which <span class=\"styled\">a "
    "few words carry the style</span>, while the words around them keep the look of their paragraph.</p></div>"
    "</template>";

// In a raw literal, escapes such as \r\n reach JavaScript untouched. The outcomes in s.v pair by
// position with the declarations gathered from the rules in s.o, so both must keep the same order.
// All rules are indexed before any section is filled, as a style may refer to a rule carried by an
// earlier one. showPage disconnects the observer before it replaces the sections, and fill marks a
// section first, so a second call does nothing. With 250 styles, index 230 gives floor(230 / 100)
// = 2, the third page, labelled 201–250. A section growing from 120 to 900 pixels above the view
// scrolls it by 780.
const char* const kPageScript = R"JS(
(function () {
  'use strict';
  const PAGE = 100;          // styles on one page
  const MATCHES = 100;       // names the find box lists at most
  const OUTCOMES = ['kept', 'changed', 'dropped', 'overridden'];
  const KINDS = ['neither', 'paragraph', 'character'];
  const read = (id) => JSON.parse(document.getElementById(id).textContent);
  const styles = read('preview-styles');
  const notes = read('preview-notes');
  const summary = read('preview-summary');

  // Rules come with the first style that names them; later ones refer to them.
  const rules = new Map();
  const byRecord = new Map();
  styles.forEach((s, i) => {
    for (const [index, declarations] of s.R || []) rules.set(index, declarations);
    byRecord.set(s.r, i);
  });
  const declarationsOf = (s) => (s.o || []).flatMap((index) => rules.get(index));

  const make = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  };
  const add = (parent, ...children) => { parent.append(...children); return parent; };

  const specimenSheet = new CSSStyleSheet();
  specimenSheet.replaceSync(SPECIMEN_STYLE);
  const templates = {
    paragraph: document.getElementById('paragraph-specimen'),
    character: document.getElementById('character-specimen'),
  };
  function specimen(s, side, declarations) {
    const host = make('div', 'specimen');
    host.dataset.side = side;
    const root = host.attachShadow({mode: 'open'});
    root.adoptedStyleSheets = [specimenSheet];
    root.append(templates[s.k === 2 ? 'character' : 'paragraph'].content.cloneNode(true));
    root.querySelector('.styled').setAttribute('style', declarations.map((d) => d + ';').join(' '));
    return host;
  }

  const exportedDeclarations = (s) => s.x.d.map(([p, v]) => p + ': ' + v);
  const exportedText = (s) => s.t !== undefined ? s.t :
    s.x.s + ' {\r\n' + s.x.d.map(([p, v]) => '\t' + p + ': ' + v + ';\r\n').join('') + '}\r\n';
  const where = ([, line, column]) => make('span', 'where', 'line ' + line + ':' + column);
  function notesList(indexes) {
    if (!indexes.length) return [];
    const list = make('ul', 'notes');
    for (const n of indexes) list.append(make('li', 'note', notes[n]));
    return [list];
  }
  function tally(s) {
    if (s.e) return 'error ' + s.e;
    const count = (o) => (s.v || []).filter((f) => f[0] === o).length;
    return count(0) + ' kept \u00B7 ' + count(1) + ' changed \u00B7 ' + count(2) + ' dropped' + (s.x ? '' : ' \u00B7 no CSS');
  }

  // The section of a style: its heading at once, the rest when it is seen.
  function section(i) {
    const s = styles[i];
    const e = make('section', 'style');
    e.id = 'style-' + s.r;
    e.dataset.styleName = s.n;
    e.dataset.kind = KINDS[s.k];
    e.dataset.index = i;
    const heading = add(make('h2'), make('span', 'style-name', s.n), make('span', 'badge kind', summary.kinds[s.k]));
    if (s.f) heading.append(make('span', 'badge frame', 'table-like: has a frame'));
    if (s.d !== undefined) heading.append(make('span', 'badge display', 'display ' + s.d));
    e.append(heading);
    return e;
  }

  function fill(e) {
    if (e.dataset.rendered) return;
    e.dataset.rendered = 'true';
    const s = styles[Number(e.dataset.index)];
    const written = declarationsOf(s);
    const before = add(make('figure', 'before'), make('figcaption', '', 'As written'),
      specimen(s, 'before', written.map((d) => d[0])),
      make('pre', 'css', s.n + ' {\n' + written.map((d) => '    ' + d[0] + ';\n').join('') + '}'));
    const after = add(make('figure', 'after'), make('figcaption', '', 'After the trip'));
    if (s.x) {
      after.append(specimen(s, 'after', exportedDeclarations(s)), make('pre', 'css', exportedText(s)));
    } else {
      after.append(make('div', 'no-css', 'No CSS: ' + notes[s.c]));
    }
    e.append(add(make('div', 'specimens'), before, after));

    const items = [];
    const item = (outcome, label) => {
      const li = make('li', 'difference');
      li.dataset.outcome = outcome;
      li.append(make('span', 'outcome', label));
      items.push(li);
      return li;
    };
    if (!s.x) item('no-css', 'no CSS').append(make('span', 'note', notes[s.c]));
    const kept = [];
    (s.v || []).forEach(([outcome, ...noteIndexes], d) => {
      const declaration = written[d];
      if (outcome === 0) { kept.push(make('code', '', declaration[0])); return; }
      add(item(OUTCOMES[outcome], OUTCOMES[outcome]), make('code', 'declaration', declaration[0]), where(declaration),
        ...notesList(noteIndexes));
    });
    for (const [note, ...declarations] of s.a || []) {
      const li = item('added', 'added');
      for (const [p, v] of declarations) li.append(make('code', 'declaration', p + ': ' + v), ' ');
      li.append(...notesList([note]));
    }
    if (items.length) e.append(add(make('ul', 'differences'), ...items));
    if (kept.length) {
      const p = make('p', 'kept', 'Kept as written: ');
      kept.forEach((c, k) => p.append(...(k ? [', ', c] : [c])));
      e.append(p);
    }
  }

  // A section filled above the view grows upwards out of sight: the view
  // moves with it, so that what a person looks at stays where it is.
  const seen = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      const e = entry.target;
      const before = e.getBoundingClientRect();
      fill(e);
      if (before.top < 0) window.scrollBy(0, e.getBoundingClientRect().height - before.height);
      seen.unobserve(e);
    }
  }, {rootMargin: '800px 0px'});

  const main = document.getElementById('styles');
  const pagers = [...document.querySelectorAll('nav.pager')];
  const pages = Math.max(1, Math.ceil(styles.length / PAGE));
  let shownPage = -1;
  function showPage(page) {
    if (page === shownPage) return;
    shownPage = page;
    seen.disconnect();
    const sections = [];
    for (let i = page * PAGE; i < Math.min(styles.length, (page + 1) * PAGE); ++i) sections.push(section(i));
    main.replaceChildren(...sections);
    // What is in view now is filled at once, the rest when it comes near.
    for (const e of sections) {
      if (e.getBoundingClientRect().top > innerHeight + 800) break;
      fill(e);
    }
    for (const e of sections) if (!e.dataset.rendered) seen.observe(e);
    for (const pager of pagers) drawPager(pager);
  }
  function drawPager(pager) {
    pager.replaceChildren();
    if (pages < 2) return;
    pager.append('Styles ' + (shownPage * PAGE + 1) + '\u2013' + Math.min(styles.length, (shownPage + 1) * PAGE) +
      ' of ' + styles.length + ':');
    for (let p = 0; p < pages; ++p) {
      const b = make('button', '', String(p + 1));
      b.type = 'button';
      if (p === shownPage) b.setAttribute('aria-current', 'page');
      b.addEventListener('click', () => { showPage(p); main.scrollIntoView(); });
      pager.append(b);
    }
  }

  // A style by its record number: its page shown, the section in view.
  function jumpTo(record) {
    const i = byRecord.get(record);
    if (i === undefined) return false;
    showPage(Math.floor(i / PAGE));
    const e = document.getElementById('style-' + record);
    fill(e);
    e.scrollIntoView();
    return true;
  }
  function followHash() {
    const m = /^#style-(\d+)$/.exec(location.hash);
    if (!m || !jumpTo(Number(m[1]))) showPage(Math.max(shownPage, 0));
  }

  const matches = document.getElementById('matches');
  const more = document.getElementById('more-matches');
  function find(query) {
    const q = query.trim().toLowerCase();
    const items = [];
    let found = 0;
    for (const s of styles) {
      if (q && !s.n.toLowerCase().includes(q)) continue;
      if (++found > MATCHES) continue;
      const a = add(make('a'), make('code', '', s.n));
      a.href = '#style-' + s.r;
      items.push(add(make('li'), a, ' ', make('span', 'kind', KINDS[s.k]), ' ', make('span', 'tally', tally(s))));
    }
    matches.replaceChildren(...items);
    more.textContent = found > MATCHES ? (found - MATCHES) + ' more; type more of a name to find them' :
      (found ? '' : 'No style has that in its name.');
  }
  const box = document.getElementById('find-style');
  box.addEventListener('input', () => find(box.value));
  box.addEventListener('keydown', (event) => {
    const first = matches.querySelector('a');
    if (event.key === 'Enter' && first) location.hash = first.getAttribute('href');
  });

  function drawSummary() {
    const counts = document.getElementById('trip-counts');
    for (const [key, number, label] of summary.counts) {
      const li = add(make('li'), make('span', 'number', String(number)), label);
      li.dataset.count = key;
      counts.append(li);
    }
    const convert = document.getElementById('convert');
    convert.textContent = summary.convert ? summary.convert + '. Each other style below shows what it becomes on its own.' :
      'convert succeeds for the whole sheet.';
    convert.className = summary.convert ? 'convert failed' : 'convert';
    convert.dataset.convert = summary.convert ? 'failed' : 'ok';
    const lists = [['export-failures', 'Styles that fail to export', summary.failures], ['remarks', 'Remarks', summary.remarks]];
    for (const [id, title, entries] of lists) {
      if (!entries.length) continue;
      const list = make('ul', 'plain');
      list.id = id;
      for (const entry of entries) {
        if (typeof entry === 'string') { list.append(make('li', '', entry)); continue; }
        const [record, name, why] = entry;
        const a = add(make('a'), make('code', '', name));
        a.href = '#style-' + record;
        const li = add(make('li'), a, ': ' + why);
        li.dataset.styleName = name;
        list.append(li);
      }
      document.getElementById('summary').append(make('h2', '', title), list);
    }
  }

  drawSummary();
  find('');
  // A link to a style jumps to it even when the address already names it.
  document.addEventListener('click', (event) => {
    const link = event.target.closest && event.target.closest('a[href^="#style-"]');
    if (!link) return;
    event.preventDefault();
    history.pushState(null, '', link.getAttribute('href'));
    followHash();
  });
  window.addEventListener('hashchange', followHash);
  followHash();
  // For tests and for the console: the number of pages, and the jump.
  window.cssfilterPreview = {pages, pageSize: PAGE, showPage, jumpTo};
})();
)JS";

}  // namespace cssfilter::cli

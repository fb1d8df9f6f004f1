// The print view: the server's printed copy, page by page (a form feed starts a page), in a
// monospace font sized so that 80 columns fit one line on A4 and on Letter.

const COLUMNS = 80;
const PAPER_WIDTHS_MM = { A4: 210, Letter: 215.9 };

// The side margins of the page rule in style.css, in millimetres.
function pageMarginsMm() {
  for (const sheet of document.styleSheets) {
    let rules;
    try {
      rules = sheet.cssRules;
    } catch {
      continue;
    }
    for (const rule of rules) {
      if (rule instanceof CSSPageRule) {
        const probe = document.createElement('div');
        probe.style.position = 'absolute';
        probe.style.visibility = 'hidden';
        probe.style.width = rule.style.marginLeft || '0';
        document.body.append(probe);
        const leftPx = probe.getBoundingClientRect().width;
        probe.style.width = rule.style.marginRight || '0';
        const rightPx = probe.getBoundingClientRect().width;
        probe.remove();
        return ((leftPx + rightPx) * 25.4) / 96;
      }
    }
  }
  return 0;
}

// The copy's font size in millimetres: the narrower paper's width within its margins over
// 80 advances of the copy's font, with a little to spare for rounding.
function copyFontSizeMm(copy) {
  const probe = document.createElement('span');
  probe.className = 'copy-probe';
  probe.textContent = 'M'.repeat(COLUMNS);
  copy.append(probe);
  const advancePerPx = probe.getBoundingClientRect().width / (COLUMNS * 100);
  probe.remove();
  const width = Math.min(...Object.values(PAPER_WIDTHS_MM)) - pageMarginsMm();
  return (width / (COLUMNS * advancePerPx)) * 0.97;
}

function pageOf(text) {
  const pre = document.createElement('pre');
  pre.className = 'copy-page';
  pre.textContent = text;
  return pre;
}

export function showCopy(view, text) {
  const copy = view.querySelector('.print-copy');
  const pages = text.replace(/\r/g, '').split('\f');
  copy.replaceChildren(
    ...pages.map((page) => pageOf(page.endsWith('\n') ? page.slice(0, -1) : page)),
  );
  copy.style.setProperty('--copy-size', `${copyFontSizeMm(copy).toFixed(3)}mm`);
}

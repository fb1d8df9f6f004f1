// The monthly payment's parts for each programme as bars of one scale. Each part is a
// figure of the programme's report: a pattern and the report's label tell the parts apart
// without colour, and the figures stand beside each bar as text.

import { element } from './dom.js';

const SVG = 'http://www.w3.org/2000/svg';

// The report figures that add up to the payment, with the pattern that draws each.
const PARTS = [
  { name: 'principalAndInterest', pattern: 'solid' },
  { name: 'monthlyTaxes', pattern: 'hatch' },
  { name: 'monthlyInsurance', pattern: 'dots' },
  { name: 'mortgageInsurance', pattern: 'cross' },
];

function svgElement(tag, attributes = {}) {
  const node = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, String(value));
  return node;
}

function patternOf(kind, id) {
  const pattern = svgElement('pattern', { id, width: 8, height: 8, patternUnits: 'userSpaceOnUse' });
  pattern.append(svgElement('rect', { width: 8, height: 8, class: `fill-${kind}` }));
  const ink = { class: 'ink' };
  if (kind === 'hatch') pattern.append(svgElement('path', { d: 'M-2,10 L10,-2 M-2,2 L2,-2 M6,10 L10,6', ...ink }));
  if (kind === 'dots') pattern.append(svgElement('circle', { cx: 4, cy: 4, r: 1.6, class: 'ink-dot' }));
  if (kind === 'cross') pattern.append(svgElement('path', { d: 'M0,0 L8,8 M8,0 L0,8', ...ink }));
  return pattern;
}

function swatchOf(kind) {
  const svg = svgElement('svg', { width: 18, height: 18, viewBox: '0 0 18 18', 'aria-hidden': 'true', class: 'swatch' });
  const defs = svgElement('defs');
  defs.append(patternOf(kind, `swatch-${kind}`));
  svg.append(defs, svgElement('rect', { x: 0.5, y: 0.5, width: 17, height: 17, fill: `url(#swatch-${kind})`, class: 'edge' }));
  return svg;
}

function partsOf(line) {
  return PARTS.map((part) => {
    const figure = (line.figures ?? []).find((candidate) => candidate.name === part.name);
    return figure ? { ...part, figure } : null;
  }).filter((part) => part && typeof part.figure.value === 'number');
}

function barOf(parts, scale, label) {
  const svg = svgElement('svg', { class: 'bar', width: '100%', height: 26, role: 'img', 'aria-labelledby': label });
  const defs = svgElement('defs');
  for (const part of PARTS) defs.append(patternOf(part.pattern, `${label}-${part.pattern}`));
  svg.append(defs);
  let start = 0;
  for (const part of parts) {
    const share = scale > 0 ? (Math.max(part.figure.value, 0) / scale) * 100 : 0;
    if (share > 0) {
      svg.append(svgElement('rect', {
        x: `${start}%`, y: 1, width: `${share}%`, height: 24,
        fill: `url(#${label}-${part.pattern})`, class: 'edge',
      }));
    }
    start += share;
  }
  return svg;
}

// Draws the chart into its figure, or hides it when no programme computed a payment.
export function drawPaymentChart(figure, results) {
  const rows = results
    .filter(({ line }) => !line.refusal)
    .map(({ programme, line }) => ({ programme, parts: partsOf(line) }))
    .filter((row) => row.parts.length > 0);
  if (rows.length === 0) {
    figure.hidden = true;
    figure.replaceChildren();
    return;
  }
  const totals = rows.map((row) => row.parts.reduce((sum, part) => sum + Math.max(part.figure.value, 0), 0));
  const scale = Math.max(...totals);
  const caption = element('figcaption', { id: 'payment-chart-caption' }, 'Monthly payment');
  const list = element('div', { class: 'chart-rows' });
  for (const row of rows) {
    const labelId = `payment-${row.programme.key}`;
    const entry = element('div', { class: 'chart-row' });
    const figures = element('p', { id: labelId, class: 'chart-figures' });
    figures.append(element('strong', {}, row.programme.name));
    for (const part of row.parts) {
      const piece = element('span', { class: 'chart-part' });
      piece.append(swatchOf(part.pattern), document.createTextNode(`${part.figure.label || part.name} ${part.figure.text}`));
      figures.append(piece);
    }
    entry.append(figures, barOf(row.parts, scale, labelId));
    list.append(entry);
  }
  figure.replaceChildren(caption, list);
  figure.setAttribute('aria-labelledby', caption.id);
  figure.hidden = false;
}

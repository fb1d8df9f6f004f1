// The answers of a run, as the report screens show them: each figure's label and its text
// in the report's own picture, side by side for every programme of the options menu.

import { element } from './dom.js';

function figuresTableOf(figures, caption) {
  const table = element('table', { class: 'figures' });
  table.append(element('caption', { class: 'visually-hidden' }, caption));
  const body = element('tbody');
  for (const figure of figures) {
    const row = element('tr', { 'data-name': figure.name, 'data-value': JSON.stringify(figure.value ?? null) });
    row.append(element('th', { scope: 'row' }, figure.label || figure.name));
    row.append(element('td', {}, figure.text ?? ''));
    body.append(row);
  }
  table.append(body);
  return table;
}

// One result's card: its heading, its refusal or its figures, and the way to its copy.
function cardOf(id, heading, line, onPrint) {
  const card = element('article', { class: 'card result', id, 'aria-labelledby': `${id}-heading` });
  card.append(element('h3', { id: `${id}-heading` }, heading));
  if (line.refusal) {
    // A refused run has no copy to print: its refusal is all it says.
    card.append(element('p', { class: 'refusal' }, line.refusal));
    return card;
  }
  card.append(figuresTableOf(line.figures ?? [], heading));
  const print = element('button', { type: 'button', class: 'print-button' }, 'Print view');
  print.setAttribute('aria-label', `Print view: ${heading}`);
  print.addEventListener('click', () => onPrint(print));
  card.append(print);
  return card;
}

export function headingOf(programme) {
  return programme.menuLetter ? `${programme.menuLetter}. ${programme.name}` : programme.name;
}

// The programmes of the options menu, in the office's order, each with its line of the
// answer (a line missing from the answer leaves its programme out).
export function menuResultsOf(office, lines) {
  const shown = [];
  for (const programme of office.programmes) {
    if (!programme.menuLetter) continue;
    const line = lines.find((candidate) => candidate.programme === programme.key);
    if (line) shown.push({ programme, line });
  }
  return shown;
}

export function drawQualification(container, results, onPrint) {
  container.replaceChildren(
    ...results.map(({ programme, line }) =>
      cardOf(`result-${programme.key}`, headingOf(programme), line, (button) =>
        onPrint(programme.key, headingOf(programme), button),
      ),
    ),
  );
}

export function drawClosing(container, lines, heading, names, onPrint) {
  container.replaceChildren(
    ...lines.map((line, index) =>
      cardOf(`result-closing${index ? `-${index}` : ''}`, `${heading}: ${names[line.programme] ?? line.programme}`, line, onPrint),
    ),
  );
}

// The entry form, drawn from the office's item tables: one labelled field per item, its
// refusal beside it. The page knows no item, prompt or rule of its own.

import { element } from './dom.js';

function idOf(field) {
  return `field-${field.replace(/[^A-Za-z0-9_-]/g, '-')}`;
}

function selectOf(id, names) {
  const select = element('select', { id });
  select.append(element('option', { value: '' }, ''));
  for (const name of names) select.append(element('option', { value: name }, name));
  return select;
}

function controlOf(item, office, id) {
  if (item.kind === 'county') return selectOf(id, office.counties);
  if (item.kind === 'choice') return selectOf(id, item.choices ?? []);
  const input = element('input', {
    id,
    type: 'text',
    autocomplete: 'off',
    spellcheck: 'false',
    size: String(Math.min(Math.max(item.width ?? 10, 4), 12)),
  });
  return input;
}

// One field: its label (the entry screen's prompt), its control and its refusal line.
function fieldOf(item, office) {
  const id = idOf(item.field);
  const wrapper = element('div', { class: 'field' });
  const label = element('label', { for: id }, item.prompt || item.field);
  const control = controlOf(item, office, id);
  control.name = item.field;
  control.dataset.field = item.field;
  const refusal = element('p', { id: `${id}-refusal`, class: 'refusal' });
  control.setAttribute('aria-describedby', refusal.id);
  wrapper.append(label, control, refusal);
  return wrapper;
}

function termsCardOf(programme, office) {
  const fieldset = element('fieldset', { class: 'card', id: `terms-${programme.key}` });
  fieldset.append(element('legend', {}, programme.title || programme.name));
  for (const term of programme.terms) fieldset.append(fieldOf(term, office));
  return fieldset;
}

// Draws every field into its place on the page.
export function drawForm(office) {
  const buyer = document.getElementById('buyer-items');
  for (const item of office.buyerItems) buyer.append(fieldOf({ kind: 'number', ...item }, office));
  const terms = document.getElementById('programme-terms');
  for (const programme of office.programmes) terms.append(termsCardOf(programme, office));
  const closing = document.getElementById('closing-items');
  for (const item of office.closingItems) closing.append(fieldOf(item, office));
}

export function controlFor(field) {
  return document.getElementById(idOf(field));
}

export function showTyped(items, typed) {
  for (const item of items) {
    const control = controlFor(item.field);
    if (control) control.value = typed[item.field] ?? '';
  }
}

// Shows a field's refusal beside it (or clears it): aria-invalid marks the field, and the
// refusal line it names in aria-describedby holds the words.
export function showRefusal(field, refusal) {
  const control = controlFor(field);
  if (!control) return;
  const line = document.getElementById(control.getAttribute('aria-describedby'));
  line.textContent = refusal ?? '';
  if (refusal) control.setAttribute('aria-invalid', 'true');
  else control.removeAttribute('aria-invalid');
}

export function clearRefusals(items) {
  for (const item of items) showRefusal(item.field, null);
}

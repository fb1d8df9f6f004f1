// The office in a browser: the form of the options menu's work, checked field by field by
// the server, the runs' answers side by side, the printed copies, and what is typed kept.
import * as api from './api.js';
import { buyerFileOf, itemsOf, typedOf } from './buyer.js';
import { drawPaymentChart } from './chart.js';
import { clearRefusals, controlFor, drawForm, showRefusal, showTyped } from './form.js';
import { openKeeping } from './keeping.js';
import { showCopy } from './print.js';
import { drawClosing, drawQualification, headingOf, menuResultsOf } from './results.js';

const byId = (id) => document.getElementById(id);

let office;
let items;
let keeping;
// What is kept: the typed texts by field, the buyer file's id, and which runs were made.
let kept = { typed: {}, id: null, ran: {} };
const checking = {};

function announce(text) {
  const announcer = byId('announcer');
  announcer.textContent = '';
  window.setTimeout(() => {
    announcer.textContent = text;
  }, 50);
}

function buyer() {
  return buyerFileOf(items, kept.typed, kept.id);
}

function keep() {
  keeping.save(kept);
}

function showMessage(id, text) {
  const message = byId(id);
  message.textContent = text ?? '';
  message.hidden = !text;
}

async function checkField(field) {
  const text = kept.typed[field] ?? '';
  const turn = (checking[field] = (checking[field] ?? 0) + 1);
  if (text === '') {
    showRefusal(field, null);
    return;
  }
  let refusal;
  try {
    const answer = await api.checkField(field, buyer());
    refusal = answer.status === 200 ? answer.body.refusal : api.refusalText(answer);
  } catch (error) {
    refusal = String(error);
  }
  if (turn !== checking[field] || (kept.typed[field] ?? '') !== text) return;
  const control = controlFor(field);
  const wasShown = control?.getAttribute('aria-invalid') === 'true';
  showRefusal(field, refusal);
  if (refusal) announce(`${control?.labels?.[0]?.textContent ?? field}: ${refusal}`);
  else if (wasShown) announce('');
}

function onTyped(event) {
  const field = event.target.dataset?.field;
  if (!field) return;
  kept.typed[field] = event.target.value;
  keep();
}

// A field left is checked, and so are the fields refused until now: a refusal may rest on
// another field (an interest rate on the payment years).
function onLeft(event) {
  const field = event.target.dataset?.field;
  if (!field) return;
  checkField(field);
  for (const refused of document.querySelectorAll('[data-field][aria-invalid="true"]')) {
    if (refused.dataset.field !== field) checkField(refused.dataset.field);
  }
}

// Enter runs a form from within a field, which is not left: it is checked as if it were.
function checkActive() {
  const field = document.activeElement?.dataset?.field;
  if (field) checkField(field);
}

async function openCopy(path, button) {
  let answer;
  try {
    answer = await path();
  } catch (error) {
    announce(String(error));
    return;
  }
  if (answer.status !== 200) {
    announce(api.refusalText(answer));
    return;
  }
  const view = byId('print-view');
  byId('office').hidden = true;
  document.querySelector('.masthead').hidden = true;
  view.hidden = false;
  showCopy(view, answer.body);
  view.returnFocus = button;
  byId('print-now').focus();
}

function closeCopy() {
  const view = byId('print-view');
  view.hidden = true;
  byId('office').hidden = false;
  document.querySelector('.masthead').hidden = false;
  view.returnFocus?.focus();
}

async function runQualification() {
  const answer = await api.qualify(buyer(), 'all', 'report');
  const container = byId('programme-results');
  if (answer.status !== 200) {
    showMessage('qualify-message', api.refusalText(answer));
    container.replaceChildren();
    drawPaymentChart(byId('payment-chart'), []);
    return false;
  }
  showMessage('qualify-message', null);
  const results = menuResultsOf(office, answer.body);
  const file = buyer();
  drawQualification(container, results, (programme, heading, button) =>
    openCopy(() => api.qualify(file, programme, 'text'), button),
  );
  drawPaymentChart(byId('payment-chart'), results);
  return true;
}

async function runClosing() {
  const answer = await api.estimateClosing(buyer(), 'report');
  const container = byId('closing-result');
  if (answer.status !== 200) {
    showMessage('closing-message', api.refusalText(answer));
    container.replaceChildren();
    return false;
  }
  showMessage('closing-message', null);
  const file = buyer();
  const names = Object.fromEntries(office.programmes.map((programme) => [programme.key, programme.name]));
  drawClosing(container, answer.body, byId('closing-items').querySelector('legend').textContent, names, (button) =>
    openCopy(() => api.estimateClosing(file, 'text'), button),
  );
  return true;
}

async function run(name, runner, doneText) {
  kept.ran[name] = true;
  keep();
  try {
    const done = await runner();
    announce(done ? doneText : byId(`${name}-message`).textContent);
  } catch (error) {
    showMessage(`${name}-message`, String(error));
  }
}

function clearResults() {
  byId('programme-results').replaceChildren();
  byId('closing-result').replaceChildren();
  drawPaymentChart(byId('payment-chart'), []);
  showMessage('qualify-message', null);
  showMessage('closing-message', null);
}

function newBuyer() {
  kept = { typed: {}, id: null, ran: {} };
  keeping.clear();
  showTyped(items, kept.typed);
  clearRefusals(items);
  clearResults();
  showMessage('file-message', null);
  announce('New buyer');
  controlFor(items[0].field)?.focus();
}

function downloadBuyer() {
  const text = `${JSON.stringify(buyer(), null, 2)}\n`;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  link.download = `${kept.id || 'buyer'}.json`;
  document.body.append(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// A buyer file opened is read by the server first: its JSON, then each value it holds, as
// the entry would check it. A refusal is shown and nothing typed changes.
// The one buyer of a file the server has read as one buyer (an object, or a list of one).
function buyerOfFile(text) {
  const file = JSON.parse(text);
  return Array.isArray(file) ? file[0] : file;
}

async function refusalOfFile(text) {
  const first = await api.checkField(items[0].field, text);
  if (first.status !== 200) return api.refusalText(first);
  const file = buyerOfFile(text);
  const present = Object.keys(typedOf(items, file, office.counties));
  for (const field of present) {
    const answer = await api.checkField(field, file);
    if (answer.status !== 200) return api.refusalText(answer);
    if (answer.body.refusal) return `${field}: ${answer.body.refusal}`;
  }
  return null;
}

async function openBuyer(event) {
  const input = event.target;
  const chosen = input.files?.[0];
  input.value = '';
  if (!chosen) return;
  showMessage('file-message', null);
  const text = await chosen.text();
  let refusal;
  try {
    refusal = await refusalOfFile(text);
  } catch (error) {
    refusal = String(error);
  }
  if (refusal) {
    showMessage('file-message', `${chosen.name}: ${refusal}`);
    byId('open-buyer').focus();
    return;
  }
  showMessage('file-message', null);
  const file = buyerOfFile(text);
  kept = { typed: typedOf(items, file, office.counties), id: file.id ?? null, ran: {} };
  keep();
  showTyped(items, kept.typed);
  clearRefusals(items);
  clearResults();
  announce(chosen.name);
}

async function start() {
  const answer = await api.fetchOffice();
  if (answer.status !== 200) {
    showMessage('file-message', api.refusalText(answer));
    return;
  }
  office = answer.body;
  items = itemsOf(office);
  byId('office-lines').textContent = office.officeLines.join('\n');
  keeping = openKeeping(office.keepsFigures !== false);
  const loaded = keeping.load();
  if (loaded?.typed) kept = { typed: loaded.typed, id: loaded.id ?? null, ran: loaded.ran ?? {} };
  drawForm(office);
  showTyped(items, kept.typed);

  const main = byId('office');
  main.addEventListener('input', onTyped);
  main.addEventListener('change', onTyped);
  main.addEventListener('focusout', onLeft);
  byId('qualify-form').addEventListener('submit', (event) => {
    event.preventDefault();
    checkActive();
    run('qualify', runQualification, byId('results-heading').textContent);
  });
  byId('closing-form').addEventListener('submit', (event) => {
    event.preventDefault();
    checkActive();
    run('closing', runClosing, byId('closing-items').querySelector('legend').textContent);
  });
  byId('new-buyer').addEventListener('click', newBuyer);
  byId('download-buyer').addEventListener('click', downloadBuyer);
  byId('open-buyer').addEventListener('change', openBuyer);
  byId('print-now').addEventListener('click', () => window.print());
  byId('print-close').addEventListener('click', closeCopy);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !byId('print-view').hidden) closeCopy();
  });

  // The fields checked again, and the runs made before a reload made again.
  for (const field of Object.keys(kept.typed)) checkField(field);
  if (kept.ran.qualify) await runQualification();
  if (kept.ran.closing) await runClosing();
  document.body.dataset.ready = 'true';
}

start();

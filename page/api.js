// The four endpoints of `pyrelkin serve` the page uses. Each call answers
// {status, body}: body is the parsed JSON for JSON answers, a list of parsed lines for
// NDJSON answers and the text itself for text answers.

async function answerOf(response) {
  const type = response.headers.get('Content-Type') || '';
  const text = await response.text();
  if (type.startsWith('application/x-ndjson')) {
    const lines = text.split('\n').filter((line) => line.trim() !== '');
    return { status: response.status, body: lines.map((line) => JSON.parse(line)) };
  }
  if (type.startsWith('application/json')) {
    return { status: response.status, body: text === '' ? null : JSON.parse(text) };
  }
  return { status: response.status, body: text };
}

async function post(path, body) {
  const response = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: typeof body === 'string' ? body : JSON.stringify(body),
    cache: 'no-store',
  });
  return answerOf(response);
}

export async function fetchOffice() {
  return answerOf(await fetch('/api/office', { cache: 'no-store' }));
}

export function checkField(field, buyer) {
  return post(`/api/check?field=${encodeURIComponent(field)}`, buyer);
}

export function qualify(buyer, programme, format) {
  const query = new URLSearchParams({ programme, format });
  return post(`/api/qualify?${query}`, buyer);
}

export function estimateClosing(buyer, format) {
  return post(`/api/closing?format=${encodeURIComponent(format)}`, buyer);
}

// The words of a refused request, as the server gives them: a refused value names its
// field, a fault of JSON its line and column.
export function refusalText(answer) {
  const body = answer.body;
  if (body && typeof body === 'object' && !Array.isArray(body) && body.message) {
    const where = [];
    if (body.line) where.push(body.column ? `line ${body.line}:${body.column}` : `line ${body.line}`);
    if (body.file) where.push(body.file);
    if (body.field) where.push(body.field);
    if (body.value !== undefined && body.value !== null) where.push(JSON.stringify(body.value));
    return where.length ? `${where.join(': ')}: ${body.message}` : body.message;
  }
  return typeof body === 'string' && body !== '' ? body : `HTTP ${answer.status}`;
}

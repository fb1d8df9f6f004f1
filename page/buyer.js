// What is typed, field by field, and the buyer file it makes. The typed texts are kept as
// typed; the buyer file holds them in its own types: a number field's text as a JSON number
// when it reads as one (otherwise as typed, for the server to refuse), every other kind as
// text. The fields, their objects and their kinds all come from the office's item tables.

// Every item the office describes, each with its kind, in the office's order.
export function itemsOf(office) {
  const items = office.buyerItems.map((item) => ({ kind: 'number', ...item }));
  for (const programme of office.programmes) {
    for (const term of programme.terms) items.push({ kind: 'number', ...term });
  }
  for (const item of office.closingItems) items.push({ kind: 'number', ...item });
  return items;
}

function numberOrText(text) {
  const trimmed = text.trim();
  try {
    const value = JSON.parse(trimmed);
    if (typeof value === 'number' && Number.isFinite(value)) return value;
  } catch {
    // Not a JSON number: sent as typed.
  }
  return text;
}

function valueOf(item, text) {
  return item.kind === 'number' ? numberOrText(text) : text;
}

function pathOf(field) {
  const dot = field.indexOf('.');
  return dot < 0 ? [null, field] : [field.slice(0, dot), field.slice(dot + 1)];
}

// The buyer file of the typed texts: fields left empty are not in it.
export function buyerFileOf(items, typed, id) {
  const buyer = {};
  if (id !== undefined && id !== null && id !== '') buyer.id = id;
  for (const item of items) {
    const text = typed[item.field];
    if (text === undefined || text === '') continue;
    const [object, key] = pathOf(item.field);
    const value = valueOf(item, text);
    if (object === null) {
      buyer[key] = value;
    } else {
      buyer[object] = buyer[object] || {};
      buyer[object][key] = value;
    }
  }
  return buyer;
}

// A county in a buyer file is its name in any case or its number in the office's list.
function countyText(value, counties) {
  const number = typeof value === 'number' ? value : Number(String(value).trim());
  if (Number.isInteger(number) && number >= 1 && number <= counties.length) {
    return counties[number - 1];
  }
  const name = String(value).trim().toLowerCase();
  return counties.find((county) => county.toLowerCase() === name) ?? String(value);
}

// The typed texts of a buyer file's object, as if each value had just been typed.
export function typedOf(items, buyer, counties) {
  const typed = {};
  for (const item of items) {
    const [object, key] = pathOf(item.field);
    const holder = object === null ? buyer : buyer[object];
    if (!holder || typeof holder !== 'object' || !(key in holder)) continue;
    const value = holder[key];
    if (value === null) continue;
    typed[item.field] = item.kind === 'county' ? countyText(value, counties) : String(value);
  }
  return typed;
}

// An element of the page with its attributes and, when given, its text (set as text, never
// read as markup: what the office and the buyer files hold reaches the page as written).
export function element(tag, attributes = {}, text) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

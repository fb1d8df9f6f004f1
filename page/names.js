// The words for an item or a figure that the office gives no words for (an item asked on a
// screen of its own, a figure a report shows in a row without a label): its field's name,
// split into words, in the capitals the screens use.
export function wordsOfName(field) {
  const name = field.slice(field.lastIndexOf('.') + 1);
  return name.replace(/([a-z])([A-Z])/g, '$1 $2').toUpperCase();
}

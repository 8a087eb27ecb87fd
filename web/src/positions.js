// talint counts a column as one plus the byte offset in the line, in UTF-8;
// the editor counts UTF-16 units.

function utf8Length(codePoint) {
  return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// The UTF-16 index in `line` of talint's `column`; a column past the end,
// or inside a character, stands at the end of that character.
export function unitOfColumn(line, column) {
  let bytes = 0;
  let unit = 0;
  while (unit < line.length && bytes < column - 1) {
    const codePoint = line.codePointAt(unit);
    bytes += utf8Length(codePoint);
    unit += codePoint > 0xffff ? 2 : 1;
  }
  return unit;
}

// The editor offset of talint's (line, column) in a CodeMirror document; a
// line past the end stands at the end of the text.
export function offsetOf(doc, line, column) {
  if (line > doc.lines) return doc.length;
  const l = doc.line(Math.max(line, 1));
  return l.from + unitOfColumn(l.text, column);
}

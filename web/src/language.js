// TALON-- for the editor: a stream tokenizer over the keywords and library
// names that the module's own tables give (build.mjs takes them from it),
// and colours that keep their contrast in the light and the dark theme.
import { HighlightStyle, StreamLanguage, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';

// The rest of a string or character literal on this line: it may go on over
// line ends, and `^` takes the character after it as it is.
function quoted(stream, state) {
  while (!stream.eol()) {
    const c = stream.next();
    if (c === '^') {
      stream.next();
    } else if (c === state.quote) {
      state.quote = null;
      break;
    }
  }
  return 'string';
}

export function talonLanguage(vocabulary) {
  const keywords = new Set(vocabulary.keywords.map((k) => k.toLowerCase()));
  const library = new Set(vocabulary.library.map((k) => k.toLowerCase()));
  const types = new Set(['char', 'int', 'pnt']);
  const language = StreamLanguage.define({
    name: 'talon',
    startState: () => ({ inComment: false, quote: null }),
    copyState: (state) => ({ ...state }),
    token(stream, state) {
      if (state.quote) return quoted(stream, state);
      if (state.inComment) {
        if (stream.skipTo('*/')) {
          stream.pos += 2;
          state.inComment = false;
        } else {
          stream.skipToEnd();
        }
        return 'comment';
      }
      if (stream.eatSpace()) return null;
      if (stream.match('/*')) {
        state.inComment = true;
        return 'comment';
      }
      if (stream.peek() === '"' || stream.peek() === "'") {
        state.quote = stream.next();
        return quoted(stream, state);
      }
      if (stream.match(/^(?:0x[0-9a-fA-F]*|0b[01]*|\$[0-9a-fA-F]*|[0-9]+)/)) return 'number';
      const word = stream.match(/^[A-Za-z_][A-Za-z0-9_]*/);
      if (word) {
        const text = word[0].toLowerCase();
        if (types.has(text)) return 'typeName';
        if (keywords.has(text)) return 'keyword';
        if (library.has(text)) return 'standard';
        return 'variableName';
      }
      stream.next();
      return 'operator';
    },
    tokenTable: { standard: tags.standard(tags.function(tags.variableName)) },
    languageData: { commentTokens: { block: { open: '/*', close: '*/' } } },
  });
  return [language, syntaxHighlighting(talonHighlight)];
}

// The colours are CSS variables set per theme in style.css.
const talonHighlight = HighlightStyle.define([
  { tag: tags.keyword, color: 'var(--syntax-keyword)', fontWeight: 'bold' },
  { tag: tags.typeName, color: 'var(--syntax-type)' },
  { tag: tags.comment, color: 'var(--syntax-comment)', fontStyle: 'italic' },
  { tag: tags.string, color: 'var(--syntax-string)' },
  { tag: tags.number, color: 'var(--syntax-number)' },
  { tag: tags.standard(tags.function(tags.variableName)), color: 'var(--syntax-library)' },
]);

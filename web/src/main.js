// The playground's page: the editor, the diagnostics of the module's check
// (run in a worker on every change), the output panel, the examples and the
// share link. window.talint is the hook that tests and scripts use.
import { EditorState } from '@codemirror/state';
import {
  EditorView,
  drawSelection,
  highlightActiveLine,
  highlightActiveLineGutter,
  keymap,
  lineNumbers,
} from '@codemirror/view';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { bracketMatching } from '@codemirror/language';
import { forEachDiagnostic, lintGutter, lintKeymap, setDiagnostics } from '@codemirror/lint';
import examples from 'talint:examples';
import vocabulary from 'talint:vocabulary';

import { talonLanguage } from './language.js';
import { offsetOf } from './positions.js';
import { decodeSource, encodeSource } from './share.js';

const { ask } = window.talintChecker;

// The name the source goes by in every output.
const SOURCE_NAME = 'prog.src';

const $ = (id) => document.getElementById(id);

// --- Showing a check --------------------------------------------------------

function el(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  node.append(...children);
  return node;
}

function where(range) {
  return `line ${range[0]}, column ${range[1]}`;
}

// The hover's content: the message, the rule, and each note with its place.
function tooltipOf(d) {
  const tip = el('div', { class: 'talint-tip' });
  tip.append(el('div', { class: 'talint-tip-message' }, d.message));
  tip.append(el('div', { class: 'talint-tip-rule' }, `${d.severity} [${d.rule}]`));
  if (d.notes.length > 0) {
    const notes = el('ul', { class: 'talint-tip-notes' });
    for (const note of d.notes) {
      notes.append(el('li', {}, note.range ? `${where(note.range)}: ${note.message}` : note.message));
    }
    tip.append(notes);
  }
  return tip;
}

// A fix's edits are places in the text that was checked; once the text has
// changed, a new check brings new fixes, and this one does nothing.
function applyFix(view, checked, fix) {
  if (view.state.doc !== checked) return;
  view.dispatch({
    changes: fix.edits.map((e) => ({
      from: offsetOf(checked, e.range[0], e.range[1]),
      to: offsetOf(checked, e.range[2], e.range[3]),
      insert: e.new_text,
    })),
    userEvent: 'input.fix',
  });
  view.focus();
}

function editorDiagnostics(answer, doc) {
  return answer.diagnostics.map((d) => {
    const from = offsetOf(doc, d.range[0], d.range[1]);
    const to = Math.max(from, offsetOf(doc, d.range[2], d.range[3]));
    const diagnostic = {
      from,
      to,
      severity: d.severity,
      source: d.rule,
      message: d.message,
      renderMessage: () => tooltipOf(d),
    };
    if (d.fixes.length > 0) {
      diagnostic.actions = d.fixes.map((fix) => ({
        name: fix.safe ? fix.title : `${fix.title} (check the result)`,
        apply: (view) => applyFix(view, doc, fix),
      }));
    }
    return diagnostic;
  });
}

// The list shows this many; the editor marks every one.
const LIST_LIMIT = 1000;

function showList(answer, diagnostics, doc) {
  const list = $('diagnostics');
  list.replaceChildren();
  answer.diagnostics.slice(0, LIST_LIMIT).forEach((d, i) => {
    const notes = d.notes.map((n) => `; note: ${n.message}`).join('');
    const button = el('button', {
      type: 'button',
      class: `diagnostic ${d.severity}`,
      'aria-label': `${where(d.range)}, ${d.severity}: ${d.message} [${d.rule}]${notes}`,
    });
    button.append(
      el('span', { class: 'place' }, `${d.range[0]}:${d.range[1]}`),
      el('span', { class: 'severity' }, d.severity),
      el('span', { class: 'message' }, d.message),
      el('span', { class: 'rule' }, `[${d.rule}]`),
    );
    for (const note of d.notes) {
      button.append(el('span', { class: 'note' }, note.message));
    }
    button.addEventListener('click', () => {
      const { from, to } = diagnostics[i];
      view.dispatch({ selection: { anchor: from, head: to }, scrollIntoView: true });
      view.focus();
    });
    const item = el('li', {}, button);
    for (const fix of d.fixes) {
      const label = fix.safe ? `Fix: ${fix.title}` : `Fix (check the result): ${fix.title}`;
      const fixButton = el('button', { type: 'button', class: 'fix' }, label);
      fixButton.addEventListener('click', () => applyFix(view, doc, fix));
      item.append(fixButton);
    }
    list.append(item);
  });
  const more = answer.diagnostics.length - LIST_LIMIT;
  if (more > 0) list.append(el('li', { class: 'more' }, `and ${more} more, marked in the text`));
  const errors = answer.diagnostics.filter((d) => d.severity === 'error').length;
  const warnings = answer.diagnostics.length - errors;
  const count = (n, one, many) => `${n} ${n === 1 ? one : many}`;
  const status =
    answer.diagnostics.length === 0
      ? 'No problems found.'
      : `${count(errors, 'error', 'errors')} and ${count(warnings, 'warning', 'warnings')}.`;
  // A screen reader says it again only when it changes.
  if ($('status').textContent !== status) $('status').textContent = status;
}

// --- Checking on every change ----------------------------------------------

const talint = {
  // The json document that `talint --format=json --stdin-name=NAME -` writes.
  check: async (source, name = SOURCE_NAME) => (await ask(source, name, ['json'])).json,
  firstShown: null,  // performance.now() when the first diagnostics were shown
  lastShown: null,   // and the last ones
  lastPainted: null, // the frame after the last ones were shown
  shown: 0,          // checks shown so far
  idle: null,        // resolves when the text in the editor has been checked and shown
};
window.talint = talint;

let running = false;
let again = false;
let settle = () => {};
talint.idle = Promise.resolve();

async function refresh() {
  if (running) {
    again = true;
    return;
  }
  running = true;
  talint.idle = new Promise((resolve) => (settle = resolve));
  do {
    again = false;
    const doc = view.state.doc;
    try {
      const output = $('output-kind').value;
      const results = await ask(doc.toString(), SOURCE_NAME, ['editor', output]);
      if (view.state.doc !== doc) continue;  // changed meanwhile: `again` is set
      const answer = JSON.parse(results.editor);
      const diagnostics = editorDiagnostics(answer, doc);
      view.dispatch(setDiagnostics(view.state, diagnostics));
      showList(answer, diagnostics, doc);
      $('fix-all').disabled = !answer.diagnostics.some((d) => d.fixes.some((f) => f.safe));
      $('output').textContent = results[output];
      talint.shown++;
      talint.lastShown = performance.now();
      if (talint.firstShown === null) talint.firstShown = talint.lastShown;
      requestAnimationFrame(() => (talint.lastPainted = performance.now()));
    } catch (error) {
      $('status').textContent = `The check failed: ${error.message}`;
    }
  } while (again);
  running = false;
  settle();
}

// --- The editor -------------------------------------------------------------

// What a saved page may hold of an earlier run goes first.
$('editor').replaceChildren();
$('examples').replaceChildren();

const view = new EditorView({
  parent: $('editor'),
  state: EditorState.create({
    doc: '',
    extensions: [
      lineNumbers(),
      highlightActiveLineGutter(),
      highlightActiveLine(),
      drawSelection(),
      history(),
      bracketMatching(),
      talonLanguage(vocabulary),
      lintGutter(),
      keymap.of([...defaultKeymap, ...historyKeymap, ...lintKeymap]),
      EditorView.contentAttributes.of({
        'aria-label': 'TALON-- source',
        'aria-describedby': 'status editor-help',
      }),
      EditorView.updateListener.of((update) => {
        if (!update.docChanged) return;
        refresh();
        const example = examples.find((e) => e.name === exampleMenu.value);
        if (example && update.state.doc.toString() !== example.text) exampleMenu.value = '';
      }),
    ],
  }),
});
// The diagnostics in the editor now, at their offsets in its text.
talint.diagnostics = () => {
  const found = [];
  forEachDiagnostic(view.state, (d, from, to) => found.push({ from, to, severity: d.severity,
                                                               message: d.message }));
  return found;
};
talint.source = () => view.state.doc.toString();
talint.setSource = (text) => setSource(text);

function setSource(text) {
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
}

// --- Examples, outputs, sharing -----------------------------------------------

// "your program" once the text is no example's.
const exampleMenu = $('examples');
exampleMenu.append(el('option', { value: '' }, 'your program'));
for (const example of examples) {
  exampleMenu.append(el('option', { value: example.name }, example.name));
}
exampleMenu.addEventListener('change', () => {
  const example = examples.find((e) => e.name === exampleMenu.value);
  if (example) setSource(example.text);
});

$('output-kind').addEventListener('change', refresh);

// Every safe fix at once, as `talint --fix` applies them: round after round,
// each kept only when its diagnostic goes and no other comes. One change, so
// one undo.
$('fix-all').addEventListener('click', async () => {
  const doc = view.state.doc;
  const before = doc.toString();
  const fixed = JSON.parse((await ask(before, SOURCE_NAME, ['fixed'])).fixed);
  if (view.state.doc !== doc) return;  // typed meanwhile: the fixes are for an older text
  let from = 0;
  while (from < before.length && from < fixed.text.length && before[from] === fixed.text[from]) from++;
  let end = 0;
  while (end < before.length - from && end < fixed.text.length - from &&
         before[before.length - 1 - end] === fixed.text[fixed.text.length - 1 - end]) end++;
  view.dispatch({
    changes: { from, to: before.length - end, insert: fixed.text.slice(from, fixed.text.length - end) },
    userEvent: 'input.fix',
  });
  const n = fixed.applied;
  $('fix-status').textContent = `${n} ${n === 1 ? 'fix' : 'fixes'} applied.`;
});

$('share').addEventListener('click', async () => {
  const fragment = await encodeSource(view.state.doc.toString());
  window.history.replaceState(null, '', `#${fragment}`);
  const link = $('share-link');
  link.value = location.href;
  link.hidden = false;
  link.select();
  try {
    await navigator.clipboard.writeText(location.href);
    $('share-status').textContent = 'Link copied.';
  } catch {
    $('share-status').textContent = 'Copy the link from the box.';
  }
});

async function openFragment() {
  const source = await decodeSource(location.hash);
  if (source !== null && source !== view.state.doc.toString()) setSource(source);
  return source !== null;
}
window.addEventListener('hashchange', openFragment);

openFragment().then((opened) => {
  if (opened) return;
  const first = examples.find((e) => e.name === 'demo.src') ?? examples[0];
  exampleMenu.value = first.name;
  setSource(first.text);
});

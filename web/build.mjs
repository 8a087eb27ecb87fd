// Bundles the page into OUT_DIR: index.html, style.css, checker.js (which
// starts the worker, whose code it holds), playground.js (the editor) and
// talint_wasm.js, the module as a script for a
// page opened from disk, which cannot fetch talint.wasm. So the page runs
// from any static server and from a copy on disk alike.
// Usage: node build.mjs TALINT_WASM EXAMPLES_DIR OUT_DIR
import * as esbuild from 'esbuild';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { loadTalint } from './src/talint_module.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const [wasmPath, examplesDir, outDir] = process.argv.slice(2);
const wasm = readFileSync(wasmPath);

// The keywords and library names, from the module's own tables.
const vocabulary = (await loadTalint(wasm)).check('', '', ['vocabulary']).vocabulary;
const examples = readdirSync(examplesDir)
  .filter((file) => file.endsWith('.src'))
  .sort()
  .map((file) => ({ name: file, text: readFileSync(path.join(examplesDir, file), 'utf8') }));

// Modules that the build makes: `talint:NAME` with their contents.
function made(modules) {
  return {
    name: 'made',
    setup(build) {
      build.onResolve({ filter: /^talint:/ }, (args) => ({ path: args.path, namespace: 'made' }));
      build.onLoad({ filter: /.*/, namespace: 'made' }, (args) => modules[args.path]);
    },
  };
}

const common = { bundle: true, minify: true, format: 'iife', target: 'es2022', write: false };
const worker = await esbuild.build({ ...common, entryPoints: [path.join(here, 'src/worker.js')] });
mkdirSync(outDir, { recursive: true });
await esbuild.build({
  ...common,
  write: true,
  entryPoints: [path.join(here, 'src/checker.js')],
  outfile: path.join(outDir, 'checker.js'),
  plugins: [made({ 'talint:worker': { contents: worker.outputFiles[0].text, loader: 'text' } })],
});
await esbuild.build({
  ...common,
  write: true,
  entryPoints: [path.join(here, 'src/main.js')],
  outfile: path.join(outDir, 'playground.js'),
  plugins: [
    made({
      'talint:examples': { contents: JSON.stringify(examples), loader: 'json' },
      'talint:vocabulary': { contents: vocabulary, loader: 'json' },
    }),
  ],
});
writeFileSync(path.join(outDir, 'talint_wasm.js'),
              `window.talintWasm = "${wasm.toString('base64')}";\n`);
for (const file of ['index.html', 'style.css']) {
  copyFileSync(path.join(here, file), path.join(outDir, file));
}

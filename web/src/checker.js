// The page's side of the worker, as checker.js, a small script of its own that
// the page loads before the editor's: the worker starts, and fetches and
// compiles the module, while the browser still reads the editor's code.
// main.js finds it as window.talintChecker.
import workerSource from 'talint:worker';

const worker = new Worker(URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' })));
const waiting = new Map();
let nextRequest = 0;

// A copy opened from disk cannot fetch talint.wasm: the worker asks for the
// bytes, which talint_wasm.js holds as a script.
function loadScriptBytes() {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'talint_wasm.js';
    script.onload = () => resolve(Uint8Array.from(atob(window.talintWasm), (c) => c.charCodeAt(0)));
    script.onerror = () => reject(new Error('talint_wasm.js could not be loaded'));
    document.head.append(script);
  });
}

worker.onmessage = ({ data }) => {
  if (data.needBytes) {
    loadScriptBytes().then(
      (wasm) => worker.postMessage({ wasm }, [wasm.buffer]),
      (error) => worker.postMessage({ wasmError: `the checker could not be loaded: ${error.message}` }),
    );
    return;
  }
  const request = waiting.get(data.id);
  waiting.delete(data.id);
  if (data.error) request.reject(new Error(data.error));
  else request.resolve(data.results);
};
worker.postMessage({ wasmUrl: new URL('talint.wasm', location.href).href });

// The outputs named, for `source` under `name`.
function ask(source, name, outputs) {
  return new Promise((resolve, reject) => {
    const id = nextRequest++;
    waiting.set(id, { resolve, reject });
    worker.postMessage({ id, source, name, outputs });
  });
}

window.talintChecker = { ask };

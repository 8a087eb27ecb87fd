// The check, off the page's thread. The first message says where the module
// is (or brings its bytes); each one after it is a source to check and the
// outputs wanted, and the answer carries them back with the request's id.
import { loadTalint } from './talint_module.js';

let giveModule;
const compiled = new Promise((resolve) => (giveModule = resolve));
let instance = compiled.then((module) => loadTalint(module));

async function fetchModule(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

self.onmessage = async (event) => {
  const { wasmUrl, wasm, wasmError } = event.data;
  if (wasmUrl) {
    // Where it cannot be fetched (a copy on disk), the page sends the bytes.
    fetchModule(wasmUrl).then(giveModule, () => self.postMessage({ needBytes: true }));
    return;
  }
  if (wasm) return giveModule(WebAssembly.compile(wasm));
  if (wasmError) return giveModule(Promise.reject(new Error(wasmError)));
  const { id, source, name, outputs } = event.data;
  try {
    const talint = await instance;
    self.postMessage({ id, results: talint.check(source, name, outputs) });
  } catch (error) {
    // A trap leaves the instance's stack where it stopped: start a new one.
    instance = compiled.then((module) => loadTalint(module));
    self.postMessage({ id, error: String(error) });
  }
};

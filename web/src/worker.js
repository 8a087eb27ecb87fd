// The check, off the page's thread. The first message brings the module's
// bytes; each one after it is a source to check and the outputs wanted, and
// the answer carries them back with the request's id.
import { loadTalint } from './talint_module.js';

let giveModule;
const compiled = new Promise((resolve) => (giveModule = resolve));
let instance = compiled.then((module) => loadTalint(module));

self.onmessage = async (event) => {
  if (event.data.wasm) {
    giveModule(WebAssembly.compile(event.data.wasm));
    return;
  }
  if (event.data.wasmError) {
    giveModule(Promise.reject(new Error(event.data.wasmError)));
    return;
  }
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

// The check, off the page's thread: each message is a source to check and
// the outputs wanted; the answer carries them back with the request's id.
import wasm from 'talint:wasm';
import { loadTalint } from './talint_module.js';

const compiled = WebAssembly.compile(wasm);
let instance = compiled.then((module) => loadTalint(module));

self.onmessage = async (event) => {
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

// The checker's WebAssembly module, as the worker and the node tests load it.
// It asks its host for four WASI calls only: writes (to standard error, when
// the C library reports a fault), close and seek of those streams, and random
// bytes for the name pool's seed.

// The outputs talint_check renders, by their index.
export const OUTPUTS = ['editor', 'json', 'pretty', 'gnu', 'classic', 'listing', 'vocabulary',
                        'fixed'];

const ERRNO_BADF = 8;

function wasiImports(memory, log) {
  const view = () => new DataView(memory().buffer);
  return {
    fd_write(fd, iovs, count, written) {
      const v = view();
      let total = 0;
      let text = '';
      for (let i = 0; i < count; i++) {
        const base = v.getUint32(iovs + 8 * i, true);
        const length = v.getUint32(iovs + 8 * i + 4, true);
        text += new TextDecoder().decode(new Uint8Array(memory().buffer, base, length));
        total += length;
      }
      if (fd !== 1 && fd !== 2) return ERRNO_BADF;
      log(text);
      v.setUint32(written, total, true);
      return 0;
    },
    fd_close: () => 0,
    fd_seek: () => ERRNO_BADF,
    random_get(buffer, length) {
      const bytes = new Uint8Array(memory().buffer, buffer, length);
      // getRandomValues fills at most 65,536 bytes at a time.
      for (let at = 0; at < length; at += 65536) {
        crypto.getRandomValues(bytes.subarray(at, Math.min(length, at + 65536)));
      }
      return 0;
    },
  };
}

// Instantiates the module from its bytes (or a compiled WebAssembly.Module).
export async function loadTalint(wasm, log = (text) => console.error(text)) {
  let exports;
  const imports = { wasi_snapshot_preview1: wasiImports(() => exports.memory, log) };
  const instance =
    wasm instanceof WebAssembly.Module
      ? await WebAssembly.instantiate(wasm, imports)
      : (await WebAssembly.instantiate(wasm, imports)).instance;
  exports = instance.exports;
  exports._initialize();
  return new Talint(exports);
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export class Talint {
  constructor(exports) {
    this.exports = exports;
  }

  // Checks `source` (a string, taken as UTF-8, or bytes) under `name` and
  // returns the bytes of each output named in `outputs`.
  checkBytes(source, name, outputs) {
    const e = this.exports;
    const nameBytes = encoder.encode(name);
    const sourceBytes = typeof source === 'string' ? encoder.encode(source) : source;
    const input = e.talint_input(nameBytes.length + sourceBytes.length);
    const memory = new Uint8Array(e.memory.buffer);
    memory.set(nameBytes, input);
    memory.set(sourceBytes, input + nameBytes.length);
    let mask = 0;
    for (const output of outputs) {
      const index = OUTPUTS.indexOf(output);
      if (index < 0) throw new Error(`no output ${output}`);
      mask |= 1 << index;
    }
    e.talint_check(nameBytes.length, sourceBytes.length, mask);
    const result = {};
    for (const output of outputs) {
      const index = OUTPUTS.indexOf(output);
      const at = e.talint_output(index);
      const size = e.talint_output_size(index);
      result[output] = new Uint8Array(e.memory.buffer, at, size).slice();
    }
    return result;
  }

  // The same, each output as text.
  check(source, name, outputs) {
    const bytes = this.checkBytes(source, name, outputs);
    const result = {};
    for (const output of outputs) result[output] = decoder.decode(bytes[output]);
    return result;
  }
}

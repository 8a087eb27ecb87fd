// The share link: the source deflated and in base64url after "#code=", so
// that it never leaves the browser.

async function pipe(bytes, stream) {
  const out = new Response(new Blob([bytes]).stream().pipeThrough(stream));
  return new Uint8Array(await out.arrayBuffer());
}

function toBase64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

export async function encodeSource(source) {
  const deflated = await pipe(new TextEncoder().encode(source), new CompressionStream('deflate-raw'));
  return 'code=' + toBase64url(deflated);
}

// The source a fragment carries, or null when it carries none (or a broken one).
export async function decodeSource(fragment) {
  const match = /^#?code=([A-Za-z0-9_-]*)$/.exec(fragment);
  if (!match) return null;
  try {
    const bytes = await pipe(fromBase64url(match[1]), new DecompressionStream('deflate-raw'));
    return new TextDecoder().decode(bytes);
  } catch {
    return null;
  }
}

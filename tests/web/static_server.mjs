// A small static file server for the browser build: serves one folder on 127.0.0.1, with the types the
// page needs (wasm must come as application/wasm to be compiled while it downloads). A file stored
// precompressed beside itself (FILE.br, FILE.gz, made by scripts/web-package.py) is sent in the best
// encoding the browser accepts, with its Content-Encoding. Every answer carries the production server's
// security headers (deploy/pawlinko.caddy sends the same ones; the Caddy test compares them), so the
// browser tests run under the same Content-Security-Policy as players. Files whose names carry a digest of
// their content are kept by browsers for good; the page, its worker and its manifest are revalidated each
// time (with an ETag, answered "not modified"). Paths that leave the folder are refused; a file that cannot
// be read (no permission, removed mid-rebuild) is answered 500 and the server goes on.
// Used by scripts/web to serve the game and by the browser tests.
//   node static_server.mjs FOLDER [PORT]     (PORT 0: any free port)
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".ttf": "font/ttf",
};

// The headers of every answer, as the production server sends them. The policy lets the page run its own
// files only (no inline script), compile its WebAssembly, fetch its remote settings over HTTPS, and be
// framed by no one.
export const securityHeaders = {
  "Content-Security-Policy": "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
    "img-src 'self' data: blob:; connect-src 'self' https:; font-src 'self'; media-src 'self' blob:; " +
    "worker-src 'self'; manifest-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; " +
    "frame-ancestors 'none'",
  "X-Content-Type-Options": "nosniff",
  "Referrer-Policy": "no-referrer",
  "Permissions-Policy": "camera=(), microphone=(), geolocation=(), payment=(), usb=(), interest-cohort=()",
};

// Names like index.3f0c2a9d41b7e655.wasm: their bytes never change, so a browser may keep them a year.
export const contentNamed = /\.[0-9a-f]{16}\.[a-z0-9]+$/;
export const cacheControl = (name) => (contentNamed.test(name) ? "public, max-age=31536000, immutable" : "no-cache");

// The precompressed copies, best first, with the suffix each is stored under.
const encodings = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

// The precompressed codings an Accept-Encoding header allows, most wanted first: a coding named with q=0 is
// refused, "*" stands for the codings not named.
export function acceptedEncodings(header) {
  const named = new Map();
  for (const part of String(header || "").split(",")) {
    const [coding, ...params] = part.trim().toLowerCase().split(";");
    if (!coding) continue;
    let q = 1;
    for (const p of params) {
      const [key, value] = p.trim().split("=");
      if (key === "q") q = Number(value);
    }
    named.set(coding, Number.isFinite(q) ? q : 0);
  }
  const weight = (name) => (named.has(name) ? named.get(name) : named.get("*") || 0);
  // Most wanted first; between equals, the smaller copy (the order of encodings).
  return encodings.map((e) => e.name).filter((name) => weight(name) > 0).sort((a, b) => weight(b) - weight(a));
}

function statFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    for (const [header, value] of Object.entries(securityHeaders)) res.setHeader(header, value);
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch {
      res.writeHead(400).end("bad address");
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(root, "." + name);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end("outside the served folder");
      return;
    }
    const original = statFile(file);
    if (!original) {
      res.writeHead(404).end("not found");
      return;
    }
    const accepted = acceptedEncodings(req.headers["accept-encoding"]);
    let sent = { file, stat: original, encoding: null };
    for (const name of accepted) {
      const { suffix } = encodings.find((e) => e.name === name);
      const stat = statFile(file + suffix);
      if (stat) {
        sent = { file: file + suffix, stat, encoding: name };
        break;
      }
    }
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": cacheControl(file),
      ETag: `"${sent.stat.size.toString(16)}-${Math.floor(sent.stat.mtimeMs).toString(16)}-${sent.encoding || "identity"}"`,
    };
    // Caches keep one copy per encoding when the file has compressed copies at all.
    if (encodings.some((e) => statFile(file + e.suffix))) headers.Vary = "Accept-Encoding";
    if (sent.encoding) headers["Content-Encoding"] = sent.encoding;
    const known = String(req.headers["if-none-match"] || "").split(",").map((t) => t.trim());
    if (known.includes(headers.ETag) || known.includes("*")) {
      res.writeHead(304, headers).end();
      return;
    }
    // Opened before anything is sent: a file it may see but not read, or one removed since it was looked
    // at (a rebuild in the folder), is a server error for this request alone.
    let fd;
    try {
      fd = fs.openSync(sent.file, "r");
    } catch (e) {
      console.error(`static server: cannot read ${path.relative(root, sent.file)}: ${e.code || e.message}`);
      res.writeHead(500, { "Content-Type": "text/plain; charset=utf-8" }).end("cannot read the file");
      return;
    }
    headers["Content-Length"] = sent.stat.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      fs.closeSync(fd);
      res.end();
      return;
    }
    const stream = fs.createReadStream(null, { fd });
    stream.on("error", () => res.destroy());  // cut off mid-file: the browser sees a broken download, not a hang
    stream.pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] || ".";
  const port = Number(process.argv[3] || 8080);
  const server = await serve(folder, port);
  console.log(`Serving ${path.resolve(folder)} at http://127.0.0.1:${server.address().port}/`);
}

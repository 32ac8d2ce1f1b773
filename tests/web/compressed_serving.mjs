// The static server's answers, asked for as a browser would: each of the build's big files in the best
// encoding the request accepts (brotli, then gzip, else as stored), unpacking to the very bytes of the
// file, with its own content type, the security headers, a year's caching for a content-named file and
// revalidation for the rest, and "not modified" for a copy already held.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";
import { servedName } from "./built_files.mjs";
import { cacheControl, securityHeaders } from "./static_server.mjs";

function get(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on("error", reject);
  });
}

function unpack(encoding, body) {
  if (encoding === "br") return zlib.brotliDecompressSync(body);
  if (encoding === "gzip") return zlib.gunzipSync(body);
  return body;
}

// check(ok, what) records each result; base is the served folder's address, folder its files.
export async function checkCompressedServing(base, folder, check) {
  const wasm = servedName(folder, "index.wasm");
  const br = fs.existsSync(path.join(folder, `${wasm}.br`)) ? "br" : "gzip";  // brotli copies are optional
  // What each Accept-Encoding must bring.
  const accepts = [["gzip, deflate, br", br], ["br;q=1.0, gzip;q=0.8, *;q=0.1", br], ["br;q=0.5, gzip", "gzip"], ["gzip", "gzip"],
                   ["br;q=0, gzip", "gzip"], ["*", br], ["identity", undefined], ["", undefined]];
  const files = { [wasm]: "application/wasm", [servedName(folder, "index.js")]: "text/javascript; charset=utf-8",
                  [servedName(folder, "index.data")]: "application/octet-stream", "index.html": "text/html; charset=utf-8",
                  "sw.js": "text/javascript; charset=utf-8", "manifest.webmanifest": "application/manifest+json" };
  const wrong = [];
  for (const [name, type] of Object.entries(files)) {
    const raw = fs.readFileSync(path.join(folder, name));
    for (const [accept, want] of accepts) {
      const r = await get(base + name, accept ? { "Accept-Encoding": accept } : {});
      const encoding = r.headers["content-encoding"];
      const fault = r.status !== 200 ? `HTTP ${r.status}`
        : encoding !== want ? `encoding ${encoding}, not ${want}`
        : r.headers["content-type"] !== type ? `type ${r.headers["content-type"]}`
        : Number(r.headers["content-length"]) !== r.body.length ? "a wrong length"
        : !unpack(encoding, r.body).equals(raw) ? "bytes that differ from the file"
        : r.headers["cache-control"] !== cacheControl(name) || !r.headers.etag ? `caching "${r.headers["cache-control"]}"`
        : Object.entries(securityHeaders).some(([k, v]) => r.headers[k.toLowerCase()] !== v) ? "no security headers"
        : !/accept-encoding/i.test(r.headers.vary || "") ? "no Vary: Accept-Encoding"
        : "";
      if (fault) wrong.push(`${name} for "${accept}": ${fault}`);
    }
  }
  check(wrong.length === 0, `the server sends each file in the best encoding asked for, unpacking to the file itself${wrong.length ? ` (${wrong.join("; ")})` : ""}`);

  const first = await get(base + wasm, { "Accept-Encoding": "gzip, br" });
  const again = await get(base + wasm, { "Accept-Encoding": "gzip, br", "If-None-Match": first.headers.etag });
  const plain = await get(base + wasm, { "If-None-Match": first.headers.etag });
  check(again.status === 304 && again.body.length === 0 && plain.status === 200,
        `a copy already held is answered "not modified", per encoding (${again.status}, then ${plain.status} unencoded)`);
  const outside = await get(base + "..%2f..%2fetc%2fpasswd", {});
  check(outside.status === 403 || outside.status === 404, `a path out of the folder is refused (${outside.status})`);
}

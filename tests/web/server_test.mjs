// The test server's own test, with no browser: it runs static_server.mjs as its command line does (as an
// unprivileged user when run as root, since root reads a file of any mode) over a small folder, and checks
// that a file it can find but not read is answered 500 while the server goes on serving, that every answer
// carries the security headers, and that content-named files are cached for good and the page revalidated.
//   node tests/web/server_test.mjs
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { securityHeaders } from "./static_server.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const problems = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) problems.push(what);
}

function get(base, name, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(base + name, { headers }, (res) => {
      const parts = [];
      res.on("data", (d) => parts.push(d));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on("error", reject);
  });
}

// The server as its own process, under another user when this one is root; resolves with its address.
function startServer(folder) {
  const command = [process.execPath, path.join(here, "static_server.mjs"), folder, "0"];
  const asRoot = process.getuid && process.getuid() === 0;
  const [program, ...args] = asRoot
    ? ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", ...command]
    : command;
  const child = spawn(program, args, { stdio: ["ignore", "pipe", "pipe"] });
  const errors = [];
  child.stderr.on("data", (d) => errors.push(String(d)));
  return new Promise((resolve, reject) => {
    child.stdout.on("data", (d) => {
      const m = String(d).match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ child, base: m[0], errors });
    });
    child.on("exit", (code) => reject(new Error(`the server exited (${code}): ${errors.join("")}`)));
  });
}

const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-server-"));
fs.chmodSync(folder, 0o755);
const page = "<!doctype html><title>test</title>";
fs.writeFileSync(path.join(folder, "index.html"), page);
const script = "console.log('the game');".repeat(50);
fs.writeFileSync(path.join(folder, "index.0123456789abcdef.js"), script);
fs.writeFileSync(path.join(folder, "index.0123456789abcdef.js.gz"), zlib.gzipSync(script));
fs.chmodSync(path.join(folder, "index.0123456789abcdef.js.gz"), 0o000);  // found, but not to be opened
let server = null;
try {
  if (process.getuid && process.getuid() === 0) execFileSync("setpriv", ["--version"], { stdio: "ignore" });
  server = await startServer(folder);
  const unreadable = await get(server.base, "index.0123456789abcdef.js", { "Accept-Encoding": "gzip" });
  check(unreadable.status === 500, `a file the server may not read is answered 500 (${unreadable.status})`);
  const after = await get(server.base, "index.html");
  check(after.status === 200 && after.body.toString() === page, `the server goes on serving after it (${after.status})`);
  check(server.errors.join("").includes("cannot read index.0123456789abcdef.js.gz"),
        "the server says which file it could not read");
  for (const [name, status] of [["index.html", 200], ["index.0123456789abcdef.js", 200], ["missing.js", 404], ["..%2f..%2fetc%2fpasswd", 403]]) {
    const answer = await get(server.base, name);
    const absent = Object.entries(securityHeaders).filter(([k, v]) => answer.headers[k.toLowerCase()] !== v).map(([k]) => k);
    check(answer.status === status && absent.length === 0,
          `${name}: ${answer.status}, with the security headers${absent.length ? ` (missing ${absent.join(", ")})` : ""}`);
  }
  const named = await get(server.base, "index.0123456789abcdef.js");
  const entry = await get(server.base, "index.html");
  check(named.headers["cache-control"] === "public, max-age=31536000, immutable" && entry.headers["cache-control"] === "no-cache",
        `a content-named file is kept for good, the page revalidated (${named.headers["cache-control"]}; ${entry.headers["cache-control"]})`);
} catch (e) {
  problems.push(String(e && e.stack ? e.stack : e));
} finally {
  if (server) server.child.kill();
  fs.rmSync(folder, { recursive: true, force: true });
}
if (problems.length) {
  console.log("\nThe server test failed:");
  for (const p of problems) console.log(`  ${p}`);
  process.exit(1);
}
console.log("\nThe server test passed.");

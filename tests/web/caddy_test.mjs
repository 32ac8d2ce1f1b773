// The production server's test: runs Caddy (Debian's package) with the repository's site configuration
// (deploy/pawlinko.caddy) on a loopback port, over HTTPS with Caddy's own internal certificate, and checks
// what it sends: HTTP/2, the precompressed copies with their encoding, the WebAssembly's type, the same
// security headers as the test server, a year's caching for content-named files and none for the page,
// its worker and its manifest. Then Chromium plays the first level through it, under the page's security
// policy, to its result card.
//   node tests/web/caddy_test.mjs [BUILD_FOLDER]   (default build/web)
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import http2 from "node:http2";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { securityHeaders, cacheControl } from "./static_server.mjs";
import { launchChromium, phonePage, openGame, playLevel, tap, waitFor, sleep } from "./level_driver.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "../..");
const folder = path.resolve(process.argv[2] || "build/web");
const problems = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) problems.push(what);
  return ok;
}

function caddyPath() {
  try {
    return execFileSync("sh", ["-c", "command -v caddy"], { encoding: "utf8" }).trim();
  } catch {
    console.log("FAIL caddy is not installed (Debian package caddy; scripts/install-web-deps installs it)");
    process.exit(1);
  }
}

// A port that was free a moment ago (Caddy is told it; a clash is retried).
const freePort = () => new Promise((resolve, reject) => {
  const probe = net.createServer().once("error", reject).listen(0, "127.0.0.1", () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

async function startCaddy(work) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const [httpPort, httpsPort] = [await freePort(), await freePort()];
    const config = path.join(work, "Caddyfile");
    fs.writeFileSync(config, `{
\tadmin off
\tskip_install_trust
\tauto_https disable_redirects
\thttp_port ${httpPort}
\thttps_port ${httpsPort}
\tstorage file_system ${path.join(work, "data")}
}
https://127.0.0.1:${httpsPort} {
\ttls internal
\timport ${path.join(repo, "deploy", "pawlinko.caddy")}
}
`);
    const log = [];
    const caddy = spawn(caddyPath(), ["run", "--config", config, "--adapter", "caddyfile"], {
      env: { ...process.env, PAWLINKO_WEB_ROOT: folder, HOME: work, XDG_DATA_HOME: work, XDG_CONFIG_HOME: work },
      stdio: ["ignore", "pipe", "pipe"],
    });
    caddy.stdout.on("data", (d) => log.push(String(d)));
    caddy.stderr.on("data", (d) => log.push(String(d)));
    let exited = false;
    caddy.on("exit", () => { exited = true; });
    for (let i = 0; i < 100 && !exited; ++i) {
      const up = await new Promise((resolve) => {
        const socket = net.connect(httpsPort, "127.0.0.1", () => { socket.end(); resolve(true); }).on("error", () => resolve(false));
      });
      if (up) return { caddy, base: `https://127.0.0.1:${httpsPort}/`, log };
      await sleep(100);
    }
    caddy.kill();
    if (!log.join("").includes("address already in use")) throw new Error(`Caddy did not start:\n${log.join("")}`);
  }
  throw new Error("Caddy found no free port");
}

// One request over HTTP/2 (the connection refuses anything else), with the answer's headers.
function get(session, file, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = session.request({ ":path": `/${file}`, ...headers });
    let bytes = 0;
    let answer = null;
    request.on("response", (h) => { answer = h; });
    request.on("data", (d) => { bytes += d.length; });
    request.on("end", () => resolve({ headers: answer, bytes }));
    request.on("error", reject);
  });
}

async function checkHeaders(base) {
  const built = JSON.parse(fs.readFileSync(path.join(folder, "build.json"), "utf8")).files;
  const session = http2.connect(base, { rejectUnauthorized: false });
  try {
    const page = await get(session, "index.html", { "accept-encoding": "br, gzip" });
    check(page.headers[":status"] === 200 && session.alpnProtocol === "h2", `the page is served over HTTP/2 (${session.alpnProtocol})`);
    const differing = Object.entries(securityHeaders).filter(([k, v]) => page.headers[k.toLowerCase()] !== v).map(([k]) => k);
    check(differing.length === 0, `Caddy sends the test server's security headers (${differing.join(", ") || "all alike"})`);
    check(/max-age=\d+/.test(page.headers["strict-transport-security"] || ""), "HTTPS is asked for from then on (Strict-Transport-Security)");
    const encoding = fs.existsSync(path.join(folder, `${built["index.wasm"]}.br`)) ? "br" : "gzip";
    for (const [file, type] of [["index.html", "text/html"], ["sw.js", "text/javascript"], ["manifest.webmanifest", "application/manifest+json"],
                                [built["index.wasm"], "application/wasm"], [built["index.js"], "text/javascript"], [built["index.data"], null]]) {
      const answer = await get(session, file, { "accept-encoding": "br, gzip" });
      const h = answer.headers;
      check(h[":status"] === 200 && h["cache-control"] === cacheControl(file),
            `${file}: ${h[":status"]}, cached as the test server caches it (${h["cache-control"]})`);
      if (type) check((h["content-type"] || "").startsWith(type), `${file}: sent as ${h["content-type"]}`);
      if (file.startsWith("index.") && file !== "index.html")
        check(h["content-encoding"] === encoding && h.vary && /accept-encoding/i.test(h.vary),
              `${file}: sent precompressed (${h["content-encoding"]}), varying by encoding`);
    }
    const plain = await get(session, built["index.wasm"]);
    check(!plain.headers["content-encoding"] && plain.bytes === fs.statSync(path.join(folder, built["index.wasm"])).size,
          "a browser that takes no compression gets the WebAssembly as it is");
    const missing = await get(session, "nothing-here.js");
    check(missing.headers[":status"] === 404, `a file the build lacks is not found (${missing.headers[":status"]})`);
  } finally {
    session.close();
  }
}

async function checkPlay(base) {
  const chromium = await launchChromium({ insecureCerts: true });
  try {
    const page = await phonePage(chromium.browser, problems);
    const start = await openGame(page, `${base}index.html`);
    const protocol = await page.evaluate(() => performance.getEntriesByType("navigation")[0].nextHopProtocol);
    check(protocol === "h2", `Chromium loads the game over HTTP/2 (${protocol})`);
    await tap(page, start.play);
    await waitFor(page, "the first level's board", (p) => p.page === "GamePage" && p.tiles > 0);
    const end = await playLevel(page);
    check(end.page === "LevelCompleted", `the first level is played through Caddy to its result card (${end.page})`);
  } finally {
    await chromium.close();
  }
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-caddy-"));
let server = null;
try {
  server = await startCaddy(work);
  await checkHeaders(server.base);
  await checkPlay(server.base);
} catch (e) {
  problems.push(String(e && e.stack ? e.stack : e));
} finally {
  if (server) server.caddy.kill();
  fs.rmSync(work, { recursive: true, force: true });
}
if (problems.length) {
  console.log("\nThe Caddy test failed:");
  for (const p of problems) console.log(`  ${p}`);
  process.exit(1);
}
console.log("\nThe Caddy test passed.");

// The browser test of the web build: serves a copy of the built folder, opens it in Debian's Chromium
// (headless, driven by puppeteer-core) at a phone's portrait size with touch, taps Play, plays the first
// level by tapping real tile pairs, checks the canvas is drawn and not blank, and checks the progress is
// kept over a reload and in a new tab. As an app on a phone: Chromium finds it installable, sound waits
// for the first touch, a refused pair buzzes, a hidden page comes back to the pause card, with reduced
// motion asked for the pause card fades in unzoomed and a pair leaves no burst, no picture is a stand-in, it plays a level offline after a reload with the progress kept, and a new build replaces the
// service worker's cache without touching the progress. The server sends the files compressed; a browser
// without WebAssembly or WebGL is told so. Any console error or page error fails it. It prints the
// figures beside their goals: download size, time to the first drawn frame, frame cost mid-level, and the
// first loads on emulated phone networks and the second visit.
//   node tests/web/play_test.mjs [BUILD_FOLDER]   (default build/web; CHROMIUM=the browser, PHONE_DPR=density)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";
import { serve } from "./static_server.mjs";
import { servedName } from "./built_files.mjs";
import { canvasColours, differingShare } from "./png_colours.mjs";
import { checkCompressedServing } from "./compressed_serving.mjs";
import { measureFirstLoads, printFirstLoads } from "./first_load.mjs";

const folder = path.resolve(process.argv[2] || "build/web");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
// A phone in portrait (PHONE_DPR changes its pixel density).
const phone = { width: 390, height: 844, deviceScaleFactor: Number(process.env.PHONE_DPR || 3), isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const problems = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) problems.push(what);
  return ok;
}

// What a first visit downloads: each file as stored, and as sent to a browser that takes brotli (or gzip).
function sizes() {
  const out = { raw: 0, gzip: 0, sent: 0, files: [] };
  const size = (name) => (fs.existsSync(path.join(folder, name)) ? fs.statSync(path.join(folder, name)).size : 0);
  for (const name of ["index.html", "index.js", "index.wasm", "index.data"].map((n) => servedName(folder, n))) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    const sent = size(name + ".br") || size(name + ".gz") || bytes.length;
    out.files.push({ name, raw: bytes.length, gzip: gz, sent });
    out.raw += bytes.length;
    out.gzip += gz;
    out.sent += sent;
  }
  return out;
}

const probe = (page) => page.evaluate(() => JSON.parse(Module.ccall("pawlinko_probe", "string", [], [])));
const figure = (page, name) => page.evaluate((n) => Module.ccall(n, "number", [], []), name);

async function waitFor(page, what, test, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    try {
      last = await probe(page);
      if (test(last)) return last;
    } catch {
      // the module is not ready yet
    }
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what} (last probe: ${JSON.stringify(last)})`);
}

// A finger's tap, or with mouse set a click, at a point of the canvas in CSS pixels.
async function tap(page, at, mouse = false) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
  if (mouse) await page.mouse.click(box.x + at.x, box.y + at.y);
  else await page.touchscreen.tap(box.x + at.x, box.y + at.y);
}

async function open(page, url) {
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  const ready = await waitFor(page, "the start page", (p) => p.page === "StartPage" && p.play);
  await page.waitForFunction(() => Module.ccall("pawlinko_first_frame_ms", "number", [], []) > 0);
  return { ready, wallMs: Date.now() - started, firstFrameMs: await figure(page, "pawlinko_first_frame_ms") };
}

// Any console error, uncaught page error or picture drawn as a stand-in fails the test, but for the
// browser's own note of the HTTP error the test serves on purpose.
const expectedFailure = "/remote/error.json";
function watch(page) {
  page.on("console", (m) => {
    const from = (m.location() && m.location().url) || "";
    if (m.type() === "error" && !from.endsWith(expectedFailure)) problems.push(`console error: ${m.text()} (${from})`);
    // A picture drawn as a stand-in, on any page the test passes.
    if (/lettered shapes|No picture for the sprite/.test(m.text())) problems.push(`placeholder picture: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
}

async function canvasIsDrawn(page, what) {
  const png = await page.screenshot({ type: "png" });
  const colours = canvasColours(png);
  return check(colours >= 8, `${what}: the canvas is drawn (${colours} colours)`);
}

// Plays the level on screen through taps until it is won; returns the frame figures measured mid-level
// (when measure is set). afterSecondPair runs once two pairs have gone.
async function playLevel(page, { measure = true, afterSecondPair = null } = {}) {
  let cost = null;
  for (let pairs = 0, turns = 0; pairs < 200 && turns < 400; ++turns) {
    let state = await waitFor(page, "a pair to tap or the level's end",
      (p) => p.page !== "GamePage" || p.adClose || (p.pair && !p.selected), 20000);
    if (state.pair) {  // on a sliding board the tiles glide after each pair: tapped once they lie still
      await sleep(150);
      const still = await probe(page);
      if (JSON.stringify(still.pair) !== JSON.stringify(state.pair)) continue;
    }
    if (state.adClose) {  // a house ad between levels: closed as a player would, once it lets us
      await tap(page, state.adClose);
      await sleep(200);
      continue;
    }
    if (state.page !== "GamePage") return { cost, end: state };
    const mouse = pairs === 1;  // the second pair with the mouse, the others by touch
    await tap(page, state.pair[0], mouse);
    const selected = await waitFor(page, "the first tile selected", (p) => p.selected || p.page !== "GamePage", 3000);
    if (pairs <= 1 && measure) check(selected.selected, `one ${mouse ? "click" : "tap"} selects a tile (it counted once)`);
    await tap(page, state.pair[1], mouse);
    // (The probe counts no tiles while one is selected: the pair has gone once none is and two fewer are left.)
    await waitFor(page, "the pair to go", (p) => (!p.selected && p.tiles <= state.tiles - 2) || p.page !== "GamePage", 5000);
    if (pairs <= 1 && measure) check(true, `a ${mouse ? "click" : "tap"} on its match takes the pair away`);
    ++pairs;
    if (pairs === 2 && afterSecondPair) await afterSecondPair();
    if (pairs === 3 && measure) {
      // Mid-level: the frame cost over a stretch of play, from the game's own clock and the page's frames.
      await page.evaluate(() => Module.ccall("pawlinko_reset_frame_cost", null, [], []));
      const fps = await page.evaluate(() => new Promise((resolve) => {
        let frames = 0;
        const start = performance.now();
        function tick(now) {
          ++frames;
          if (now - start < 2000) requestAnimationFrame(tick);
          else resolve((frames - 1) * 1000 / (now - start));
        }
        requestAnimationFrame(tick);
      }));
      cost = { fps, workMs: await figure(page, "pawlinko_frame_cost_ms") };
      // The canvas has been redrawn only where frames changed; drawn whole it looks the same, but for
      // what moved in between (the clock, the time bar, a glide).
      check(await figure(page, "pawlinko_canvas_keeps_picture") === 1, "the canvas keeps its drawing buffer between frames");
      const partial = await page.screenshot({ type: "png" });
      await page.evaluate(() => Module.ccall("pawlinko_redraw_whole", null, [], []));
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const share = differingShare(partial, await page.screenshot({ type: "png" }));
      check(share < 0.05, `a canvas redrawn in parts looks as it does drawn whole (${(share * 100).toFixed(1)}% differ)`);
    }
  }
  throw new Error("the level did not end after 200 pairs");
}

function printFigures(size, first, cost) {
  const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
  console.log("\nFigures (goal in brackets):");
  for (const f of size.files) console.log(`  ${f.name.padEnd(11)} ${kb(f.raw).padStart(8)} raw ${kb(f.gzip).padStart(8)} gzip ${kb(f.sent).padStart(8)} sent`);
  console.log(`  download    ${kb(size.raw).padStart(8)} raw ${kb(size.gzip).padStart(8)} gzip ${kb(size.sent).padStart(8)} sent  (at most 4096 KB gzip) ${size.gzip <= 4 * 1024 * 1024 ? "met" : "MISSED"}`);
  console.log(`  first frame ${first.toFixed(0).padStart(5)} ms after navigation      (at most 2000 ms) ${first <= 2000 ? "met" : "MISSED"}`);
  if (cost) {
    console.log(`  mid-level   ${cost.fps.toFixed(1).padStart(5)} fps, ${cost.workMs.toFixed(2)} ms of work a frame (60 fps) ${cost.fps >= 58 ? "met" : "MISSED"}`);
  }
}

// The page hidden (a tab switch, the phone locked) or shown again, as the browser tells it.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

// Hidden mid-level: no game frame runs, and the player comes back to the pause card, with the clock
// where it stopped; Escape (the back key) takes them back into the level.
async function checkHiddenPause(page) {
  const hiddenAt = (await probe(page)).frame;
  await setHidden(page, true);
  await sleep(500);
  const stillAt = (await probe(page)).frame;
  await setHidden(page, false);
  const back = await waitFor(page, "the pause card", (p) => p.page === "PausePage", 3000).catch(() => null);
  check(stillAt - hiddenAt <= 1 && back && back.frame > stillAt,
        `no game frame runs while the page is hidden (${hiddenAt} -> ${stillAt} hidden, ${back && back.frame} shown)`);
  check(back && back.page === "PausePage", `a page hidden mid-level comes back to the pause card (${back && back.page})`);
  await page.keyboard.press("Escape");
  await waitFor(page, "the level again", (p) => p.page === "GamePage" && p.pair, 5000);
}

// A player who asked for less motion: the pause card fades in at its full size, with no zoom, and a pair
// taken leaves no burst; the level still plays by taps.
async function checkReducedMotion() {
  const page = await newPhonePage();
  await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
  const opened = await open(page, url);
  await tap(page, opened.ready.play);
  let state = await waitFor(page, "a pair to tap", (p) => p.page === "GamePage" && p.pair && !p.selected);
  await tap(page, state.pair[0]);
  await waitFor(page, "the first tile selected", (p) => p.selected, 3000);
  await tap(page, state.pair[1]);
  let particles = 0;
  for (let i = 0; i < 12; ++i) {
    particles = Math.max(particles, (await probe(page)).burstParticles);
    await sleep(40);
  }
  check(particles === 0, `with reduced motion a pair leaves no burst (${particles} particles seen)`);
  await setHidden(page, true);
  await sleep(200);
  await setHidden(page, false);
  let smallest = 1, faintest = 1;
  for (let i = 0; i < 15; ++i) {
    const card = (await probe(page)).pauseCard;
    if (card) { smallest = Math.min(smallest, card.scale); faintest = Math.min(faintest, card.alpha); }
    await sleep(25);
  }
  const paused = await probe(page);
  check(paused.page === "PausePage" && smallest >= 0.999 && faintest < 0.99,
        `with reduced motion the pause card fades in at its size, not zoomed (smallest scale ${smallest.toFixed(3)}, ` +
        `faintest ${faintest.toFixed(2)}, ${paused.page})`);
  await page.close();
}

// A tile tapped, then one with another animal: refused, with one short buzz where the browser can.
async function checkRefusalBuzz(page) {
  const state = await waitFor(page, "two tiles that do not pair", (p) => p.refusal && !p.selected, 5000);
  await page.evaluate(() => { window.buzzes.length = 0; });
  await tap(page, state.refusal[0]);
  await waitFor(page, "the first tile selected", (p) => p.selected, 3000);
  await tap(page, state.refusal[1]);
  await waitFor(page, "the refusal", (p) => !p.selected, 3000);
  const buzzes = await page.evaluate(() => window.buzzes.slice());
  check(buzzes.length === 1 && buzzes[0] > 0 && buzzes[0] <= 100, `a refused pair buzzes once, shortly (${JSON.stringify(buzzes)})`);
}

// Sound waits for the player's first touch.
// Puppeteer's evaluate counts as a gesture, so this page is read only through the DevTools protocol's
// Runtime.evaluate without one, on a page of its own, until the real touch.
async function checkAudioUnlock() {
  const page = await newPhonePage();
  const session = await page.createCDPSession();
  const read = async (expression) => (await session.send("Runtime.evaluate", { expression, returnByValue: true, userGesture: false })).result.value;
  const state = `(() => { try { return [Module.SDL2.audioContext.state, navigator.userActivation.hasBeenActive,
                   Module.ccall("pawlinko_first_frame_ms", "number", [], []) > 0]; } catch (e) { return null; } })()`;
  await page.goto(url, { waitUntil: "load" });
  let before = null;
  for (let i = 0; i < 300 && !(before && before[2]); ++i) {
    await sleep(50);
    before = await read(state);
  }
  check(before && before[0] === "suspended" && before[1] === false, `sound waits for the first touch (${before && before[0]})`);
  await page.touchscreen.tap(phone.width / 2, phone.height * 0.15);  // the title: a touch that changes nothing
  await sleep(300);
  const after = await read(state);
  check(after && after[0] === "running", `sound is on after the first touch (${after && after[0]})`);
  await session.detach();
  await page.close();
}

const levelsOf = (ready) => JSON.stringify(ready.levels);

// The served folder is a copy, so that a new build can be made in it without touching build/web.
const served = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-served-"));
fs.cpSync(folder, served, { recursive: true });
const server = await serve(served, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const url = `${base}index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-web-"));
// No traffic of the browser's own (the machine has no network), and sound held back until a touch.
// Sound is held back as Chromium holds it back for players: under "user-gesture-required" it refuses media
// elements but lets Web Audio run untouched, so the policy that also covers Web Audio is the one used.
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=document-user-activation-required",
              "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium's sandbox refuses root
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
// A page as the phone: its size and touch, and navigator.vibrate recorded (buzzes) before it goes through.
async function newPhonePage(context = browser) {
  const page = await context.newPage();
  watch(page);
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  await page.evaluateOnNewDocument(() => {
    // Asks for the storage to be kept, counted (the answer is the browser's own).
    window.persistAsked = 0;
    if (navigator.storage && navigator.storage.persist) {
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { ++window.persistAsked; return persist(); };
    }
    window.buzzes = [];
    const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : () => false;
    navigator.vibrate = (pattern) => { window.buzzes.push(pattern); return vibrate(pattern); };
  });
  return page;
}
let status = 1;
try {
  await checkAudioUnlock();
  const page = await newPhonePage();
  const encodings = {};
  page.on("response", (r) => { encodings[new URL(r.url()).pathname.slice(1)] = r.headers()["content-encoding"]; });

  const first = await open(page, url);
  check(first.ready.page === "StartPage", "the start page comes up");
  // Its music is made only once the page is shown, and must then be on the mixer (heard after a touch).
  const music = await page.waitForFunction(() => Module.ccall("pawlinko_sounding_voices", "number", [], []) > 0,
                                           { timeout: 5000, polling: 50 }).then(() => true, () => false);
  check(music, "the start page's music is on the mixer once the page is shown");
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height };
  });
  check(canvas.cssW === phone.width && canvas.cssH === phone.height &&
        canvas.w === phone.width * phone.deviceScaleFactor && canvas.h === phone.height * phone.deviceScaleFactor,
        `the canvas fills the screen at its pixel density (${canvas.w} x ${canvas.h} pixels)`);
  await canvasIsDrawn(page, "start page");
  const before = first.ready.levels;
  const big = ["index.wasm", "index.data", "index.js"].map((n) => servedName(folder, n));
  const expectEncoding = fs.existsSync(path.join(folder, `${big[0]}.br`)) ? "br" : "gzip";
  check(big.every((f) => encodings[f] === expectEncoding),
        `Chromium is sent the big files compressed (${big.map((f) => `${f}: ${encodings[f]}`).join(", ")})`);

  await checkCompressedServing(base, served, check);

  const missing = await page.evaluate(() => JSON.parse(Module.ccall("pawlinko_missing_pictures", "string", [], [])));
  check(missing.length === 0, `every tile picture and icon is in the emoji atlas, none a lettered stand-in (${missing.join(", ") || "none missing"})`);

  // Installable: the manifest and the service worker as Chromium itself judges them.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0,
        `Chromium finds the page installable (${installabilityErrors.map((e) => e.errorId).join(", ") || "no errors"})`);
  const manifest = await session.send("Page.getAppManifest");
  check(manifest.errors.length === 0 && /"maskable"/.test(manifest.data) && /"orientation": "portrait"/.test(manifest.data),
        `the manifest reads cleanly, portrait with a maskable icon (${manifest.errors.map((e) => e.message).join("; ") || "no errors"})`);
  const described = JSON.parse(manifest.data);
  const forms = (described.screenshots || []).map((shot) => shot.form_factor).sort().join(", ");
  const shotsServed = await Promise.all((described.screenshots || []).map((shot) =>
    page.evaluate((src) => fetch(src).then((r) => r.ok && r.headers.get("content-type") === "image/png"), shot.src)));
  check(described.description && (described.categories || []).includes("games") && forms === "narrow, wide" && shotsServed.every(Boolean),
        `the manifest describes the game for the install dialog: a description, the games category, a narrow and a wide screenshot (${forms})`);
  await session.detach();

  const askedBefore = await page.evaluate(() => window.persistAsked);
  await tap(page, first.ready.play);
  const game = await waitFor(page, "the board", (p) => p.page === "GamePage" && p.tiles > 0);
  check(game.tiles > 0, `tapping Play opens a level (${game.tiles} tiles)`);
  await canvasIsDrawn(page, "level");
  await checkRefusalBuzz(page);

  const { cost, end } = await playLevel(page, { afterSecondPair: () => checkHiddenPause(page) });
  await checkReducedMotion();
  check(end.page !== "GamePage", `the level ends by taps alone (${end.page})`);
  printFigures(sizes(), first.firstFrameMs, cost);
  const won = await waitFor(page, "the level's stored state", (p) => p.levels[0] !== before[0], 5000);
  check(won.levels[0] !== "IsOpen" && won.levels[1] === "IsOpen", `the won level is stored (${won.levels.join(", ")})`);
  const askedAfter = await page.evaluate(() => window.persistAsked);
  check(askedBefore === 0 && askedAfter === 1, `the page asks the browser to keep its storage once a level is won (${askedBefore} -> ${askedAfter})`);

  // Remote settings through the browser's fetch, checked as on the desktop: a good answer is applied
  // whole, a bad one is dropped with a warning and leaves the values as they were.
  const answers = {
    "/remote/good.json": { status: 200, body: JSON.stringify({ webTestKey: "from the server", flag: true }) },
    "/remote/number.json": { status: 200, body: JSON.stringify({ webTestKey: 12 }) },
    "/remote/broken.json": { status: 200, body: "{not json" },
    [expectedFailure]: { status: 500, body: "{}" },
    "/remote/large.json": { status: 200, body: JSON.stringify({ webTestKey: "x".repeat(70000) }) },
  };
  await page.setRequestInterception(true);
  const serveAnswers = (request) => {
    const answer = answers[new URL(request.url()).pathname];
    if (answer) request.respond({ status: answer.status, contentType: "application/json", body: answer.body });
    else request.continue();
  };
  page.on("request", serveAnswers);
  const remoteWarnings = [];
  page.on("console", (m) => { if (m.text().includes("Remote settings ignored")) remoteWarnings.push(m.text()); });
  const remote = async (name) => {
    await page.evaluate((u) => Module.ccall("pawlinko_test_remote_config", null, ["string"], [u]), `${base}remote/${name}`);
    await sleep(400);
    return page.evaluate(() => Module.ccall("pawlinko_remote_string", "string", ["string"], ["webTestKey"]));
  };
  check(await remote("good.json") === "from the server", "remote settings fetched by the browser are applied");
  for (const [name, reason] of [["number.json", "is neither a string nor a boolean"], ["broken.json", "not a JSON object"],
                                ["error.json", "HTTP 500"], ["large.json", "larger than 65536 bytes"]]) {
    const value = await remote(name);
    check(value === "from the server" && remoteWarnings.some((w) => w.includes(reason)),
          `a remote answer (${name}) is dropped with a warning, the values kept (${value})`);
  }
  page.off("request", serveAnswers);
  await page.setRequestInterception(false);

  // Offline: the service worker serves the whole build, and the next level is played with the progress
  // from before the reload. The stored remote values serve; nothing is fetched, nothing complains.
  await page.setOfflineMode(true);
  const offline = await open(page, url);
  check(levelsOf(offline.ready) === levelsOf(won), `offline, a reload brings the game back with its progress (${offline.ready.levels.join(", ")})`);
  await tap(page, offline.ready.play);
  await waitFor(page, "the next level's board", (p) => p.page === "GamePage" && p.tiles > 0);
  const offlineEnd = (await playLevel(page, { measure: false })).end;
  const wonOffline = await waitFor(page, "the offline level's stored state", (p) => p.levels[1] !== "IsOpen", 5000);
  check(offlineEnd.page !== "GamePage" && wonOffline.levels[2] === "IsOpen",
        `a level is played to its end offline and stored (${wonOffline.levels.join(", ")})`);
  await page.setOfflineMode(false);

  // A new build installs and waits: the start page offers it ("A new version is ready"), never a level; the
  // player's progress is untouched; a tap on the offer brings the new build in. An offer left unanswered is
  // taken at the next start, before the game is up.
  const cacheNames = () => page.evaluate(() => caches.keys());
  const storedBefore = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
  const build = () => page.evaluate(() => (document.querySelector('meta[name="test-build"]') || {}).content || "A");
  const notice = () => page.evaluate(() => { const n = document.getElementById("update"); return n.hidden ? "" : n.textContent; });
  const offerShown = () => page.waitForFunction(() => !document.getElementById("update").hidden, { timeout: 20000 }).then(() => true, () => false);
  // A new build as the server would have it: its page and its service worker changed.
  const publish = (name) => {
    const index = path.join(served, "index.html");
    fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace(/<head>(\n<meta name="test-build"[^\n]*)?/, `<head>\n<meta name="test-build" content="${name}">`));
    const worker = path.join(served, "sw.js");
    fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/\/\*build\*\/"([0-9a-f]+)[A-Z]?"/, `/*build*/"$1${name}"`));
    for (const f of [index, worker]) for (const suffix of [".gz", ".br"]) fs.rmSync(f + suffix, { force: true });
  };
  const [oldCache] = await cacheNames();
  publish("B");
  const offered = await open(page, url);
  check(await offerShown() && await notice() === "A new version is ready — tap to update" && await build() === "A",
        `the start page offers a new build while the old one plays on ("${await notice()}")`);
  check(await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort())) === storedBefore,
        "the player's stored progress is untouched while the new build waits");
  const reloaded = page.waitForNavigation({ waitUntil: "load" });
  await page.tap("#update");
  await reloaded;
  await waitFor(page, "the start page of the new build", (p) => p.page === "StartPage" && p.play);
  let names = await cacheNames();
  check(await build() === "B" && names.length === 1 && names[0] === `${oldCache}B` && await notice() === "",
        `a tap on the offer brings the new build in, with its cache alone (${await build()}: ${names.join(", ")})`);
  check(await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort())) === storedBefore && levelsOf(offered.ready) === levelsOf(wonOffline),
        "the progress is the same in the new build");
  publish("C");
  const next = await open(page, url);
  await offerShown();
  await tap(page, next.ready.play);
  await waitFor(page, "a level", (p) => p.page === "GamePage" && p.tiles > 0);
  await sleep(500);
  check(await notice() === "" && await build() === "B", "no update is offered during a level, and none is taken");
  await page.goto(url, { waitUntil: "load" });
  for (let i = 0; i < 200 && await build().catch(() => "") !== "C"; ++i) await sleep(100);  // the page reloads itself
  await waitFor(page, "the start page after an unanswered offer", (p) => p.page === "StartPage" && p.play);
  names = await cacheNames();
  check(await build() === "C" && names.length === 1 && names[0] === `${oldCache}C`,
        `an offer left unanswered is taken at the next start (${await build()}: ${names.join(", ")})`);
  const storedAfter = await page.evaluate(() => JSON.stringify(Object.entries(localStorage).sort()));
  check(storedAfter === storedBefore, "the player's stored progress is untouched by the new builds");

  // A damaged stored value is set aside intact, with a warning, and reads as its default.
  await page.evaluate(() => localStorage.setItem("pawlinko/HintKEY", "i:twelve"));
  const warnings = [];
  page.on("console", (m) => { if (m.type() === "warning" || m.type() === "warn") warnings.push(m.text()); });
  const again = await open(page, url);
  check(levelsOf(again.ready) === levelsOf(wonOffline), `the progress is kept over a reload (${again.ready.levels.join(", ")})`);
  await canvasIsDrawn(page, "after the reload");
  await sleep(300);
  const aside = await page.evaluate(() => [localStorage.getItem("pawlinko-damaged/HintKEY"), localStorage.getItem("pawlinko/HintKEY")]);
  check(aside[0] === "i:twelve" && aside[1] !== "i:twelve" && warnings.some((w) => w.includes("'HintKEY' is damaged")),
        `a damaged stored value is set aside with a warning (${JSON.stringify(aside)})`);
  // Damaged again: the second copy goes under a name of its own, and the first one stays as it was.
  await page.evaluate(() => localStorage.setItem("pawlinko/HintKEY", "i:thirteen"));
  await open(page, url);
  await sleep(300);
  const asides = await page.evaluate(() =>
    ["pawlinko-damaged/HintKEY", "pawlinko-damaged/HintKEY.2"].map((k) => localStorage.getItem(k)));
  check(asides[0] === "i:twelve" && asides[1] === "i:thirteen",
        `each damaged value is kept under its own name, none overwritten (${JSON.stringify(asides)})`);

  // The tab closed, a new one opened on the game: the progress is still there.
  await page.close();
  const tab = await newPhonePage();
  const reopened = await open(tab, url);
  check(levelsOf(reopened.ready) === levelsOf(wonOffline),
        `the progress is kept after the tab is closed (${reopened.ready.levels.join(", ")})`);
  await tab.close();

  // A browser without what the game needs says so, in words, instead of a blank page; without the
  // WebAssembly or the WebGL interface nothing more is loaded, and a WebGL turned off (no context to be
  // had) is found by the game, which then stops.
  for (const [lacking, hide, loads] of [
    ["WebAssembly", () => { delete window.WebAssembly; }, false],
    ["WebGL", () => { delete window.WebGLRenderingContext; delete window.WebGL2RenderingContext; }, false],
    ["WebGL", () => {
      const make = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function(kind, ...rest) { return /webgl/.test(kind) ? null : make.call(this, kind, ...rest); };
    }, true]]) {
    const context = await browser.createBrowserContext();
    const bare = await context.newPage();
    await bare.evaluateOnNewDocument(hide);
    await bare.goto(url, { waitUntil: "load" });
    await bare.waitForFunction(() => document.getElementById("loading").classList.contains("stopped"), { timeout: 20000 }).catch(() => {});
    const message = await bare.$eval("#message", (e) => e.textContent);
    const script = await bare.evaluate(() => [...document.scripts].some((s) => /index\.([0-9a-f]+\.)?js$/.test(s.src)));
    const frames = await bare.evaluate(() => { try { return Module.ccall("pawlinko_frames", "number", [], []); } catch { return 0; } });
    check(message.includes(`needs ${lacking}`) && script === loads && frames === 0,
          `a browser without ${lacking}${loads ? " contexts" : ""} is told so, and the game does not start ("${message}")`);
    await context.close();
  }


  console.log("\nFirst loads (goal in brackets):");
  printFirstLoads(await measureFirstLoads(browser, url, newPhonePage, check));
  status = problems.length ? 1 : 0;
} catch (e) {
  problems.push(String(e && e.stack ? e.stack : e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  fs.rmSync(served, { recursive: true, force: true });
}
if (problems.length) {
  console.log("\nThe browser test failed:");
  for (const p of problems) console.log(`  ${p}`);
  status = 1;
} else {
  console.log("\nThe browser test passed.");
}
process.exit(status);

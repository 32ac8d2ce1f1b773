// The browser test of the web build: serves the built page, opens it in Debian's Chromium (headless,
// driven by puppeteer-core) at a phone's portrait size with touch, taps Play, plays the first level by
// tapping real tile pairs, checks the canvas is drawn and not blank, and checks the progress is kept over
// a reload and in a new tab. Any console error or page error fails it. It prints the figures beside their
// goals: download size, time to the first drawn frame, and frame cost mid-level.
//   node tests/web/play_test.mjs [BUILD_FOLDER]   (default build/web; CHROMIUM=the browser, PHONE_DPR=density)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";
import { serve } from "./static_server.mjs";
import { canvasColours, differingShare } from "./png_colours.mjs";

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

function sizes() {
  const out = { raw: 0, gzip: 0, files: [] };
  for (const name of ["index.html", "index.js", "index.wasm", "index.data"]) {
    const bytes = fs.readFileSync(path.join(folder, name));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    out.files.push({ name, raw: bytes.length, gzip: gz });
    out.raw += bytes.length;
    out.gzip += gz;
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

// Any console error or uncaught page error fails the test, but for the browser's own note of the HTTP
// error the test serves on purpose.
const expectedFailure = "/remote/error.json";
function watch(page) {
  page.on("console", (m) => {
    const from = (m.location() && m.location().url) || "";
    if (m.type() === "error" && !from.endsWith(expectedFailure)) problems.push(`console error: ${m.text()} (${from})`);
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
}

async function canvasIsDrawn(page, what) {
  const png = await page.screenshot({ type: "png" });
  const colours = canvasColours(png);
  return check(colours >= 8, `${what}: the canvas is drawn (${colours} colours)`);
}

// Plays the level on screen through taps until it is won; returns the frame figures measured mid-level.
async function playLevel(page) {
  let cost = null;
  for (let pairs = 0, turns = 0; pairs < 200 && turns < 400; ++turns) {
    const state = await waitFor(page, "a pair to tap or the level's end",
      (p) => p.page !== "GamePage" || p.adClose || (p.pair && !p.selected), 20000);
    if (state.adClose) {  // a house ad between levels: closed as a player would, once it lets us
      await tap(page, state.adClose);
      await sleep(200);
      continue;
    }
    if (state.page !== "GamePage") return { cost, end: state };
    const mouse = pairs === 1;  // the second pair with the mouse, the others by touch
    await tap(page, state.pair[0], mouse);
    const selected = await waitFor(page, "the first tile selected", (p) => p.selected || p.page !== "GamePage", 3000);
    if (pairs <= 1) check(selected.selected, `one ${mouse ? "click" : "tap"} selects a tile (it counted once)`);
    await tap(page, state.pair[1], mouse);
    await waitFor(page, "the pair to go", (p) => p.tiles <= state.tiles - 2 || p.page !== "GamePage", 5000);
    if (pairs <= 1) check(true, `a ${mouse ? "click" : "tap"} on its match takes the pair away`);
    ++pairs;
    if (pairs === 3) {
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
  for (const f of size.files) console.log(`  ${f.name.padEnd(11)} ${kb(f.raw).padStart(8)} raw ${kb(f.gzip).padStart(8)} gzip`);
  console.log(`  download    ${kb(size.raw).padStart(8)} raw ${kb(size.gzip).padStart(8)} gzip   (at most 4096 KB gzip) ${size.gzip <= 4 * 1024 * 1024 ? "met" : "MISSED"}`);
  console.log(`  first frame ${first.toFixed(0).padStart(5)} ms after navigation      (at most 2000 ms) ${first <= 2000 ? "met" : "MISSED"}`);
  if (cost) {
    console.log(`  mid-level   ${cost.fps.toFixed(1).padStart(5)} fps, ${cost.workMs.toFixed(2)} ms of work a frame (60 fps) ${cost.fps >= 58 ? "met" : "MISSED"}`);
  }
}

const server = await serve(folder, 0);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-web-"));
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium's sandbox refuses root
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
let status = 1;
try {
  const page = await browser.newPage();
  watch(page);
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });

  const first = await open(page, url);
  check(first.ready.page === "StartPage", "the start page comes up");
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

  await tap(page, first.ready.play);
  const game = await waitFor(page, "the board", (p) => p.page === "GamePage" && p.tiles > 0);
  check(game.tiles > 0, `tapping Play opens a level (${game.tiles} tiles)`);
  await canvasIsDrawn(page, "level");
  const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
  check(audio === "running", `sound is on after the first touch (${audio})`);

  const { cost, end } = await playLevel(page);
  check(end.page !== "GamePage", `the level ends by taps alone (${end.page})`);
  printFigures(sizes(), first.firstFrameMs, cost);
  const won = await waitFor(page, "the level's stored state", (p) => p.levels[0] !== before[0], 5000);
  check(won.levels[0] !== "IsOpen" && won.levels[1] === "IsOpen", `the won level is stored (${won.levels.join(", ")})`);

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
    await page.evaluate((u) => Module.ccall("pawlinko_test_remote_config", null, ["string"], [u]), `${url.replace("index.html", "")}remote/${name}`);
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

  // The page hidden (a tab switch, the phone locked) is the background: no game frame runs.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  const hiddenAt = (await probe(page)).frame;
  await sleep(500);
  const stillAt = (await probe(page)).frame;
  await setHidden(false);
  await sleep(300);
  const backAt = (await probe(page)).frame;
  check(stillAt - hiddenAt <= 1 && backAt > stillAt,
        `no game frame runs while the page is hidden (${hiddenAt} -> ${stillAt} hidden, ${backAt} shown)`);

  // A damaged stored value is set aside intact, with a warning, and reads as its default.
  await page.evaluate(() => localStorage.setItem("pawlinko/HintKEY", "i:twelve"));
  const warnings = [];
  page.on("console", (m) => { if (m.type() === "warning" || m.type() === "warn") warnings.push(m.text()); });
  const again = await open(page, url);
  check(JSON.stringify(again.ready.levels) === JSON.stringify(won.levels),
        `the progress is kept over a reload (${again.ready.levels.join(", ")})`);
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
  const tab = await browser.newPage();
  watch(tab);
  await tab.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  const reopened = await open(tab, url);
  check(JSON.stringify(reopened.ready.levels) === JSON.stringify(won.levels),
        `the progress is kept after the tab is closed (${reopened.ready.levels.join(", ")})`);
  status = problems.length ? 1 : 0;
} catch (e) {
  problems.push(String(e && e.stack ? e.stack : e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (problems.length) {
  console.log("\nThe browser test failed:");
  for (const p of problems) console.log(`  ${p}`);
  status = 1;
} else {
  console.log("\nThe browser test passed.");
}
process.exit(status);

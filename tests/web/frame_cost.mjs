// The browser build's cost per frame mid-level, and where it goes: serves the built page, opens it in
// Debian's Chromium (headless, a phone's portrait size, 1170 x 2532 pixels, WebGL drawn in software),
// taps Play, plays a few pairs, counts the page's frame rate and the draw calls a frame over a stretch
// of the level, then plays on for a few seconds under the browser's own sampling profiler (the DevTools
// protocol) while the game counts its own work a frame apart from SDL's drawing. Prints the figures and
// the functions that took the most time, then the first loads a phone meets (Fast 4G, Slow 4G, the
// second visit) beside their goals. scripts/bench runs it; it asserts nothing.
//   node tests/web/frame_cost.mjs [BUILD_FOLDER]   (default build/web; CHROMIUM=the browser)
// A build linked with --profiling-funcs (PAWLINKO_WEB_PROFILING=ON) names its WebAssembly functions.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { measureFirstLoads } from "./first_load.mjs";
import { serve } from "./static_server.mjs";

const folder = path.resolve(process.argv[2] || "build/web");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const profiledMs = 3000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const probe = (page) => page.evaluate(() => JSON.parse(Module.ccall("pawlinko_probe", "string", [], [])));
const figure = (page, name) => page.evaluate((n) => Module.ccall(n, "number", [], []), name);

async function waitFor(page, what, test, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    try {
      const last = await probe(page);
      if (test(last)) return last;
    } catch {
      // the module is not ready yet
    }
    await sleep(100);  // the probe runs on the page's thread: asked too often, it slows the frames
  }
  throw new Error(`timed out waiting for ${what}`);
}

async function tap(page, at) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
  await page.touchscreen.tap(box.x + at.x, box.y + at.y);
}

// Taps one connectable pair, as a player would; false once the level is over (or no pair shows).
async function playPair(page) {
  const state = await waitFor(page, "a pair", (p) => p.page !== "GamePage" || p.adClose || (p.pair && !p.selected));
  if (state.page !== "GamePage" || state.adClose || !state.pair) return false;
  await tap(page, state.pair[0]);
  await waitFor(page, "the first tile selected", (p) => p.selected || p.page !== "GamePage", 3000);
  await tap(page, state.pair[1]);
  await waitFor(page, "the pair to go", (p) => p.tiles <= state.tiles - 2 || p.page !== "GamePage", 5000);
  return true;
}

// Self time per function of a sampled CPU profile, largest first, as [name, ms].
function selfTimes(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const ms = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    const node = byId.get(profile.samples[i]);
    const f = node.callFrame;
    const where = f.url ? path.basename(f.url.split("?")[0]) : "";
    const name = `${f.functionName || "(anonymous)"}${where ? ` [${where}]` : ""}`;
    ms.set(name, (ms.get(name) || 0) + (profile.timeDeltas[i] || 0) / 1000);
  }
  return [...ms.entries()].sort((a, b) => b[1] - a[1]);
}

// Time under each of the named functions (itself and what it calls), in ms, for a build that names
// its functions; a name matches by its beginning.
const stages = ["web::(anonymous namespace)::Turn", "engine::World::Frame", "engine::World::RunStartAndUpdate",
  "engine::RoutineScheduler::", "engine::TweenRunner::", "sdl::SceneRenderer::Render", "sdl::SceneRenderer::DrawObject",
  "sdl::SceneRenderer::DrawText", "sdl::GeometryBatch::ChangeSinceDrawn", "sdl::SceneRenderer::DrawRecorded",
  "sdl::VideoOutput::Present", "app::ProbeJson"];
function stageTimes(profile) {
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const ms = new Map(stages.map((s) => [s, 0]));
  for (let i = 0; i < profile.samples.length; ++i) {
    const seen = new Set();
    for (let id = profile.samples[i]; id !== undefined; id = parent.get(id)) {
      const name = byId.get(id).callFrame.functionName || "";
      for (const s of stages) if (name.startsWith(s)) seen.add(s);
    }
    for (const s of seen) ms.set(s, ms.get(s) + (profile.timeDeltas[i] || 0) / 1000);
  }
  return [...ms.entries()].filter(([, t]) => t > 0);
}

const server = await serve(folder, 0);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-cost-"));
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium's sandbox refuses root
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profileDir, args });
let status = 1;
try {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  // A player who has seen the first level's guide: the figures are of a level in play, as before it came.
  await page.evaluateOnNewDocument(() => localStorage.setItem("pawlinko/GuideSeen", "i:1"));
  await page.goto(url, { waitUntil: "load" });
  const start = await waitFor(page, "the start page", (p) => p.page === "StartPage" && p.play);
  await tap(page, start.play);
  await waitFor(page, "the board", (p) => p.page === "GamePage" && p.tiles > 0);
  for (let i = 0; i < 2; ++i) await playPair(page);  // mid-level

  // The frame rate as the page sees it, and the draw calls a frame, over two seconds of the level.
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
  const calls = await figure(page, "pawlinko_draw_calls_per_drawn_frame");
  const drawnShare = await figure(page, "pawlinko_drawn_frame_share");
  console.log(`Browser frame rate mid-level, software WebGL at ${phone.width * phone.deviceScaleFactor}x` +
              `${phone.height * phone.deviceScaleFactor}: ${fps.toFixed(1)} fps; goal 60: ${fps >= 59 ? "holds" : "MISSES"}`);
  console.log(`Browser draw calls a drawn frame mid-level: ${calls.toFixed(1)} ` +
              `(${(drawnShare * 100).toFixed(0)}% of frames drew anything)`);

  const session = await page.target().createCDPSession();
  await session.send("Profiler.enable");
  await session.send("Profiler.setSamplingInterval", { interval: 100 });
  await page.evaluate(() => Module.ccall("pawlinko_reset_frame_cost", null, [], []));
  await session.send("Profiler.start");
  const until = Date.now() + profiledMs;
  while (Date.now() < until && (await playPair(page))) await sleep(300);
  const { profile } = await session.send("Profiler.stop");
  const frames = await figure(page, "pawlinko_frames");
  const own = await figure(page, "pawlinko_own_frame_cost_ms");
  const drawing = await figure(page, "pawlinko_drawing_frame_cost_ms");
  const work = await figure(page, "pawlinko_frame_cost_ms");

  const times = selfTimes(profile);
  const total = times.reduce((sum, [, t]) => sum + t, 0);
  const busy = times.filter(([name]) => !name.startsWith("(idle)") && !name.startsWith("(program)"));
  console.log(`Browser mid-level, ${frames} frames: the game's own work ${own.toFixed(3)} ms a frame, ` +
              `SDL's drawing ${drawing.toFixed(3)} ms, together ${work.toFixed(3)} ms`);
  console.log(`Profile over ${(total / 1000).toFixed(1)} s, the busiest functions (self time, ms a frame):`);
  for (const [name, t] of busy.slice(0, 25)) console.log(`  ${(t / Math.max(1, frames)).toFixed(3).padStart(7)}  ${name}`);
  const named = stageTimes(profile);
  if (named.length) {
    console.log("Time under the game's stages (ms a frame, what they call included):");
    for (const [name, t] of named) console.log(`  ${(t / Math.max(1, frames)).toFixed(3).padStart(7)}  ${name}`);
  }

  // The first loads, each in a browser context of its own.
  const newPhonePage = async (context) => {
    const p = await context.newPage();
    await p.emulate({ viewport: phone, userAgent: await browser.userAgent() });
    return p;
  };
  for (const f of await measureFirstLoads(browser, url, newPhonePage, () => true)) {
    console.log(`Browser first load, ${f.name}: ${f.ms.toFixed(0)} ms to the start page; goal <= ${f.goal} ms: ` +
                `${f.ms <= f.goal ? "holds" : "MISSES"}`);
  }
  status = 0;
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profileDir, { recursive: true, force: true });
}
process.exit(status);

// The browser test of the layout on screens of every shape: opens the built page in Debian's Chromium
// (headless, driven by puppeteer-core) as a 9:16, a 9:19.5 and a 9:22 phone, a 9:19.5 phone with a notch
// and a home bar (the page's safe-area insets set over the DevTools protocol), and a landscape desktop
// window. On the start, mission and game pages it checks that the canvas covers the whole screen with
// nothing black or bare at its edges, that every tap target and text lies inside the safe area, and that
// no target is under 7 mm across; the landscape window is then made portrait mid-level and checked again,
// and a phone turned sideways mid-level shows the card asking to turn it back, over the paused level.
// A screenshot of each page at each shape is kept for a person to look at.
//   node tests/web/layout_test.mjs [BUILD_FOLDER] [SHOTS_FOLDER]   (defaults build/web, build/web-layout-shots)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "./static_server.mjs";
import { decodePng } from "./png_colours.mjs";

const folder = path.resolve(process.argv[2] || "build/web");
const shots = path.resolve(process.argv[3] || "build/web-layout-shots");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Millimetres per CSS pixel: a phone 70 mm across, a desktop screen of 96 pixels to the inch.
const phoneMm = (width) => 70 / width;
const desktopMm = 25.4 / 96;
const phone = (width, height) => ({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
const shapes = [
  { name: "9x16", viewport: phone(360, 640), mmPerPx: phoneMm(360) },
  { name: "9x19.5", viewport: phone(390, 845), mmPerPx: phoneMm(390) },
  { name: "9x22", viewport: phone(360, 880), mmPerPx: phoneMm(360) },
  { name: "9x19.5-notch", viewport: phone(390, 844), mmPerPx: phoneMm(390), insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  // Mid-level, the window is then made portrait: the level carries on in the new shape.
  { name: "landscape-window", viewport: { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
    mmPerPx: desktopMm, resizeTo: { width: 540, height: 960, deviceScaleFactor: 1, isMobile: false, hasTouch: false } },
  // Mid-level, the phone is turned sideways in its tab: a card asks to turn it back, over the paused level.
  { name: "9x19.5-sideways", viewport: phone(390, 844), mmPerPx: phoneMm(390), turnTo: phone(844, 390) },
];
const turnText = "Turn your phone upright to play";
const turnCard = (page) => page.evaluate(() => {
  const card = document.getElementById("turn");
  if (!card || card.hidden) return null;
  const r = card.getBoundingClientRect();
  return { text: card.innerText.trim(), w: r.width, h: r.height };
});
const minTapMm = 7;
const slackPx = 0.75;

const problems = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) problems.push(what);
  return ok;
}

const call = (page, name) => page.evaluate((n) => JSON.parse(Module.ccall(n, "string", [], [])), name);

async function waitFor(page, what, test, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    try {
      last = await call(page, "pawlinko_probe");
      if (test(last)) return last;
    } catch {
      // the module is not ready yet
    }
    await sleep(50);
  }
  throw new Error(`timed out waiting for ${what} (last probe: ${JSON.stringify(last)})`);
}

async function tapTarget(page, layout, name) {
  const t = layout.targets.find((x) => x.name === name);
  if (!t) throw new Error(`no ${name} on the page`);
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
  await page.mouse.click(box.x + t.x + t.w / 2, box.y + t.y + t.h / 2);
}

const inside = (r, area) => r.x >= area.x - slackPx && r.y >= area.y - slackPx &&
  r.x + r.w <= area.x + area.w + slackPx && r.y + r.h <= area.y + area.h + slackPx;
const apart = (r, area) => r.x >= area.x + area.w || r.x + r.w <= area.x || r.y >= area.y + area.h || r.y + r.h <= area.y;

// The screen's edge: no pixel there black, nor the bare colour the renderer clears to.
function bareEdgePixels(png) {
  const { width, height, channels, pixels } = decodePng(png);
  let bare = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (x > 1 && y > 1 && x < width - 2 && y < height - 2) continue;
      const o = (y * width + x) * channels;
      if (Math.max(pixels[o], pixels[o + 1], pixels[o + 2]) <= 48) ++bare;
    }
  }
  return bare;
}

async function checkPage(page, shape, label, viewport = shape.viewport) {
  const layout = await call(page, "pawlinko_layout");
  const where = `${shape.name} ${label}`;
  const screen = { x: 0, y: 0, w: viewport.width, h: viewport.height };
  check(Math.abs(layout.visible.w - screen.w) < 1 && Math.abs(layout.visible.h - screen.h) < 1,
    `${where}: the canvas covers the screen (${layout.visible.w.toFixed(0)} x ${layout.visible.h.toFixed(0)} CSS px)`);
  const png = await page.screenshot({ type: "png", path: path.join(shots, `${shape.name}-${label}.png`) });
  const bare = bareEdgePixels(png);
  check(bare === 0, `${where}: no black or bare pixel along the screen's edges (${bare})`);
  const faults = [];
  let smallest = Infinity;
  for (const t of layout.targets) {
    if (apart(t, screen)) continue;  // scrolled off the screen
    const mm = Math.min(t.w, t.h) * shape.mmPerPx;
    smallest = Math.min(smallest, mm);
    if (mm < minTapMm - 0.05) faults.push(`${t.name} "${t.text}" is ${mm.toFixed(1)} mm`);
    if (!inside(t, layout.safe)) faults.push(`${t.name} "${t.text}" runs out of the safe area`);
  }
  for (const t of layout.texts) {
    if (!apart(t, screen) && !inside(t, layout.safe)) faults.push(`text "${t.text}" runs out of the safe area`);
  }
  check(faults.length === 0, `${where}: ${layout.targets.length} targets (smallest ${smallest.toFixed(1)} mm) and ` +
    `${layout.texts.length} texts inside the safe area, none under ${minTapMm} mm${faults.length ? ": " + faults.join("; ") : ""}`);
  return layout;
}

fs.mkdirSync(shots, { recursive: true });
const server = await serve(folder, 0);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-layout-"));
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium's sandbox refuses root
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
let status = 1;
try {
  for (const shape of shapes) {
    const page = await browser.newPage();
    page.on("pageerror", (e) => problems.push(`${shape.name}: page error: ${e.message}`));
    await page.emulate({ viewport: shape.viewport, userAgent: await browser.userAgent() });
    if (shape.insets) {
      const cdp = await page.createCDPSession();
      await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: shape.insets });
    }
    await page.goto(url, { waitUntil: "load" });
    await waitFor(page, "the start page", (p) => p.page === "StartPage" && p.play);
    await sleep(400);  // the fade in
    const start = await checkPage(page, shape, "start");
    check(!start.targets.some((t) => t.name === "QuitButton"), `${shape.name}: the start page offers no Quit (a page cannot close its tab)`);
    if (shape.insets) {
      check(start.safe.y >= shape.insets.top - slackPx &&
            start.safe.y + start.safe.h <= shape.viewport.height - shape.insets.bottom + slackPx,
        `${shape.name}: the page's safe-area insets reach the layout (safe area from ${start.safe.y.toFixed(0)} ` +
        `to ${(start.safe.y + start.safe.h).toFixed(0)} CSS px)`);
    }
    await tapTarget(page, start, "MissionsButton");
    await waitFor(page, "the mission page", (p) => p.page === "MissionPage");
    await sleep(600);
    const missions = await checkPage(page, shape, "missions");
    await tapTarget(page, missions, "MissionBackButton");
    await waitFor(page, "the start page again", (p) => p.page === "StartPage" && p.play);
    await sleep(600);
    await tapTarget(page, await call(page, "pawlinko_layout"), "PlayButton");
    await waitFor(page, "the game page", (p) => p.page === "GamePage" && p.tiles > 0);
    await sleep(600);
    const game = await checkPage(page, shape, "game");
    check(await turnCard(page) === null, `${shape.name}: no card asks to turn the screen`);
    if (shape.turnTo) {
      await page.setViewport(shape.turnTo);
      await sleep(600);
      const card = await turnCard(page);
      await page.screenshot({ type: "png", path: path.join(shots, `${shape.name}-turned.png`) });
      check(card !== null && card.text === turnText && card.w >= shape.turnTo.width - 1 && card.h >= shape.turnTo.height - 1,
        `${shape.name}: turned sideways, the page asks "${turnText}" over the whole screen (${JSON.stringify(card)})`);
      const under = await call(page, "pawlinko_probe");
      check(under.page === "PausePage", `${shape.name}: the level is paused under the card (${under.page})`);
      await page.setViewport(shape.viewport);
      await sleep(600);
      const back = await call(page, "pawlinko_probe");
      check(await turnCard(page) === null && back.page === "PausePage",
        `${shape.name}: turned upright again, the card goes and the pause card waits (${back.page})`);
      await checkPage(page, shape, "turned-back");
    }
    if (shape.resizeTo) {
      const tiles = (await call(page, "pawlinko_probe")).tiles;
      await page.setViewport(shape.resizeTo);
      await sleep(600);
      const resized = await checkPage(page, shape, "game-resized", shape.resizeTo);
      const after = await call(page, "pawlinko_probe");
      check(after.page === "GamePage" && after.tiles === tiles && resized.targets.length === game.targets.length,
        `${shape.name}: the level carries on through the resize (${after.tiles} tiles, ${resized.targets.length} targets)`);
    }
    await page.close();
  }
  status = problems.length ? 1 : 0;
} catch (e) {
  console.log(`FAIL ${e.message}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(status === 0 ? `layout test passed; screenshots in ${shots}` : `layout test FAILED: ${problems.length} problem(s)`);
process.exit(status);

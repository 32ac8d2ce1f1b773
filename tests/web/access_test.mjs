// The browser build for players without a pointer or without sight of the screen: it plays the first
// level with the keyboard alone, from the start page to the result card, finding its way through the
// accessible layer (the focused element says where the game's focus is); it reads the accessibility
// tree (the start page's buttons by name, the board as a grid of named cells, an open dialog as a
// dialog, "pair removed" in the live region after a removal) and the pause card's toggle buttons; a press
// on the layer's button reaches the game; axe-core finds no violation on the start page, the game page
// and an open dialog; and a pinch on a phone neither zooms the game away nor breaks its layout. Any
// console error or page error fails it.
//   node tests/web/access_test.mjs [BUILD_FOLDER]   (default build/web; CHROMIUM=the browser)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { AxePuppeteer } from "@axe-core/puppeteer";
import { serve } from "./static_server.mjs";
import { probe, sleep, waitFor } from "./level_driver.mjs";

const folder = path.resolve(process.argv[2] || "build/web");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const desk = { width: 900, height: 1000, deviceScaleFactor: 1 };
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const problems = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) problems.push(what);
  return ok;
}

function watch(page) {
  page.on("console", (m) => { if (m.type() === "error") problems.push(`console error: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
}

// What the focused element of the page says: its text, and for a board cell its row and column.
async function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    if (!e || !document.getElementById("layer").contains(e)) return null;
    const text = e.textContent;
    const m = /row (\d+), column (\d+)$/.exec(text);
    return { text, cell: e.getAttribute("role") === "gridcell", row: m ? +m[1] : 0, column: m ? +m[2] : 0 };
  });
}
async function key(page, name) {
  await page.keyboard.press(name);
  await sleep(60);  // a few frames
}
// A key that moves the focus, and the focus once the layer has followed it (or a while later, when the
// key moved nothing: at the board's edge).
async function move(page, name) {
  const before = JSON.stringify(await focused(page));
  await page.keyboard.press(name);
  for (let waited = 0; waited < 500; waited += 20) {
    await sleep(20);
    const now = await focused(page);
    if (JSON.stringify(now) !== before) return now;
  }
  return focused(page);
}
async function tabTo(page, test, what) {
  for (let i = 0; i < 40; ++i) {
    const f = await focused(page);
    if (f && test(f)) return f;
    await move(page, "Tab");
  }
  throw new Error(`Tab never reached ${what} (at ${JSON.stringify(await focused(page))})`);
}
// Across, then along the column; a press that gets no nearer turns that round, as a player would.
async function arrowTo(page, row, column) {
  await tabTo(page, (f) => f.cell, "the board");
  let across = true;
  for (let i = 0; i < 60; ++i) {
    const f = await focused(page);
    if (f.row === row && f.column === column) return;
    const horizontal = f.column !== column && (across || f.row === row);
    const g = await move(page, horizontal ? (column > f.column ? "ArrowRight" : "ArrowLeft") : (row > f.row ? "ArrowDown" : "ArrowUp"));
    if (!g || !g.cell) return arrowTo(page, row, column);  // the board was drawn again under the focus
    const before = Math.abs(f.row - row) + Math.abs(f.column - column);
    if (Math.abs(g.row - row) + Math.abs(g.column - column) >= before) across = !across;
  }
  throw new Error(`the arrows never reached row ${row}, column ${column}`);
}

// Waits for a page as waitFor does; a full-screen ad that comes first (between a level and its card, on
// the way to the pause card) is closed from the keyboard: once its close control takes a tap it is the
// control the keys reach, and Enter closes it.
async function waitPastAds(page, what, test, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const p = await waitFor(page, what, (q) => test(q) || q.adClose, end - Date.now());
    if (test(p)) return p;
    await page.waitForFunction(() => [...document.querySelectorAll("#layer-controls button")].some((b) => b.textContent === "Close"),
                               { timeout: 15000 });
    await tabTo(page, (f) => f.text === "Close", "the ad's close control");
    await key(page, "Enter");
    console.log(`     (on the way to ${what}, an ad: closed from the keyboard)`);
    await sleep(300);
  }
  throw new Error(`timed out waiting for ${what} past the ads`);
}

async function axTree(page) {
  const session = await page.createCDPSession();
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  await session.detach();
  return nodes.filter((n) => !n.ignored).map((n) => ({ role: n.role && n.role.value, name: (n.name && n.name.value) || "" }));
}

async function noViolations(page, what) {
  // In the page itself: axe's default run finishes in a new tab, which hides the game's and pauses it.
  const result = await new AxePuppeteer(page).setLegacyMode(true).analyze();
  const found = result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`);
  check(found.length === 0, `axe finds no violation on ${what}${found.length ? ": " + found.join("; ") : ""}`);
}

const served = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-served-"));
fs.cpSync(folder, served, { recursive: true });
const server = await serve(served, 0);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-access-"));
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--no-first-run"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
let status = 1;
try {
  const page = await browser.newPage();
  watch(page);
  await page.setViewport(desk);
  // Every line the live region says, as a screen reader would hear it.
  await page.evaluateOnNewDocument(() => {
    window.said = [];
    document.addEventListener("DOMContentLoaded", () => {
      const live = document.getElementById("layer-live");
      new MutationObserver(() => { if (live.textContent) window.said.push(live.textContent); })
        .observe(live, { childList: true, characterData: true, subtree: true });
    });
  });
  await page.goto(url, { waitUntil: "load" });
  await waitFor(page, "the start page", (p) => p.page === "StartPage" && p.play);
  await page.waitForFunction(() => document.querySelectorAll("#layer-controls button").length > 0);
  // The loading screen stays, and is read, until the start page's first whole frame is on screen.
  await page.waitForFunction(() => Module.ccall("pawlinko_first_frame_ms", "number", [], []) > 0);

  // The start page, as a screen reader reads it.
  let tree = await axTree(page);
  const buttons = tree.filter((n) => n.role === "button").map((n) => n.name);
  check(["Play", "Missions", "Shop"].every((b) => buttons.includes(b)), `the start page's buttons are named (${buttons.join(" | ")})`);
  check(!tree.some((n) => /Loading|Starting/.test(n.name)), "the faded loading screen is not read");
  check(tree.some((n) => n.role === "main"), "the game sits in a main landmark");
  await noViolations(page, "the start page");

  // Into the level from the keyboard: Tab to Play, Enter.
  await tabTo(page, (f) => f.text === "Play", "Play");
  await key(page, "Enter");
  await waitFor(page, "the game page", (p) => p.page === "GamePage" && p.pair);
  await page.waitForFunction(() => document.querySelectorAll("#layer-board [role=gridcell]").length > 0);
  tree = await axTree(page);
  const cells = tree.filter((n) => n.role === "gridcell");
  check(tree.some((n) => n.role === "grid" && n.name === "Board"), "the board is a grid");
  check(cells.length > 0 && cells.every((c) => /^[A-Z][a-z]+, row \d+, column \d+$/.test(c.name) || c.name === "empty"),
        `its cells name their animals and places (${cells.slice(0, 3).map((c) => c.name).join(" | ")} ...)`);
  await noViolations(page, "the game page");

  // A new player's first level opens with the guide: its Skip is a control like any other.
  const guided = await page.evaluate(() => [...document.querySelectorAll("#layer-controls button")].some((b) => b.textContent === "Skip"));
  check(guided, "the first level's guide is up, its Skip in reach of the keys");
  if (guided) {
    await tabTo(page, (f) => f.text === "Skip", "the guide's Skip");
    await key(page, "Enter");
    await page.waitForFunction(() => ![...document.querySelectorAll("#layer-controls button")].some((b) => b.textContent === "Skip"),
                               { timeout: 5000 }).catch(() => {});
  }

  // The pause card (Escape): its sound switches are toggle buttons; Escape again goes back to the level.
  await key(page, "Escape");
  await waitPastAds(page, "the pause card", (p) => p.page === "PausePage");
  const toggles = await page.waitForFunction(() => {
    const found = [...document.querySelectorAll("#layer-controls button[aria-pressed]")].map((b) => `${b.textContent}=${b.getAttribute("aria-pressed")}`);
    return found.length >= 2 && found;
  }, { timeout: 5000 }).then((h) => h.jsonValue(), () => []);
  check(toggles.includes("Mute music=false") && toggles.includes("Mute sound effects=false"),
        `the pause card's sound switches are toggle buttons, not pressed while the sound is on (${toggles.join(" | ")})`);
  await key(page, "Escape");
  await waitPastAds(page, "the level again", (p) => p.page === "GamePage" && p.pair);

  // The level, pair by pair, with the arrows and Enter alone.
  for (let n = 0; n < 60; ++n) {
    const p = await probe(page);
    if (p.page !== "GamePage") break;
    if (!p.pairCells) { await sleep(100); continue; }
    const [a, b] = p.pairCells;
    await arrowTo(page, a.row, a.column);
    await key(page, "Enter");
    await arrowTo(page, b.row, b.column);
    await key(page, " ");
    await waitFor(page, "the pair to go", (q) => q.page !== "GamePage" || q.tiles < p.tiles || !q.pair, 5000);
    await sleep(400);
  }
  const end = await waitPastAds(page, "the result card", (p) => p.page === "LevelCompleted");
  check(end.page === "LevelCompleted", "a level is won with the keyboard alone, to the result card");
  const said = await page.evaluate(() => window.said);
  check(said.some((s) => /pair removed/i.test(s)), `the live region says "pair removed" (${said.slice(0, 4).join(" | ")} ...)`);
  check(said.some((s) => /Level cleared/.test(s)), "and the result");
  await tabTo(page, (f) => f.text === "Home" || f.text === "Next level", "the card's buttons");

  // A dialog: back home, then into the shop, where a purchase answers in a dialog (a page has no Quit to ask
  // about).
  for (let i = 0; i < 6; ++i) {
    const p = await probe(page);
    if (p.page === "StartPage") break;
    if (p.adClose) await waitPastAds(page, "the ad to go", (q) => !q.adClose);
    else { await key(page, "Escape"); await sleep(600); }
  }
  await waitFor(page, "the start page again", (p) => p.page === "StartPage");
  await sleep(500);
  await tabTo(page, (f) => f.text === "Shop", "Shop");
  await key(page, "Enter");
  await waitFor(page, "the shop", (p) => p.page === "ShopPage");
  await sleep(500);
  await tabTo(page, (f) => /^Buy/.test(f.text || ""), "a Buy button");
  await key(page, "Enter");
  await page.waitForFunction(() => !document.getElementById("layer-dialog").hidden);
  await sleep(400);
  tree = await axTree(page);
  check(tree.some((n) => n.role === "dialog" && n.name.length > 0), `an open dialog is a dialog (${tree.filter((n) => n.role === "dialog").map((n) => n.name)})`);
  const inDialog = await page.evaluate(() => document.getElementById("layer-dialog").contains(document.activeElement));
  check(inDialog, "the dialog has the focus");
  await noViolations(page, "an open dialog");
  await page.close();

  // A pinch over the game on a phone: the game hears it, the page does not zoom away from it.
  const phonePage = await browser.newPage();
  watch(phonePage);
  await phonePage.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  await phonePage.goto(url, { waitUntil: "load" });
  await waitFor(phonePage, "the start page on a phone", (p) => p.page === "StartPage" && p.play);
  const viewport = await phonePage.evaluate(() => document.querySelector("meta[name=viewport]").content);
  check(!/user-scalable|maximum-scale/.test(viewport), `the page may be zoomed (${viewport})`);
  const session = await phonePage.createCDPSession();
  const touch = (type, spread) => session.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x: 195 - spread, y: 420, id: 1 }, { x: 195 + spread, y: 420, id: 2 }],
  });
  await touch("touchStart", 20);
  for (let s = 30; s <= 150; s += 20) await touch("touchMove", s);
  await touch("touchEnd", 0);
  await sleep(400);
  const shape = await phonePage.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { scale: window.visualViewport.scale, left: r.left, top: r.top, width: r.width, height: r.height,
             innerWidth, innerHeight, scrollX, scrollY };
  });
  check(shape.scale === 1 && shape.scrollX === 0 && shape.scrollY === 0, `a pinch over the game does not zoom the page (${JSON.stringify(shape)})`);
  check(shape.left === 0 && shape.top === 0 && shape.width === shape.innerWidth && shape.height === shape.innerHeight,
        "the canvas still fills the screen");
  const after = await probe(phonePage);
  check(after.page === "StartPage" && after.play, "the game still shows its start page");
  // A screen reader presses the layer's buttons: the press reaches the game's own control.
  await phonePage.evaluate(() => [...document.querySelectorAll("#layer-controls button")].find((b) => b.textContent === "Missions").click());
  await waitFor(phonePage, "the missions page after the layer's Missions", (p) => p.page === "MissionPage");
  check(true, "a press on the layer's button reaches the game");
  const names = await phonePage.waitForFunction(() => {
    const all = [...document.querySelectorAll("#layer-controls button")].map((b) => b.textContent);
    return all.some((n) => /locked/i.test(n)) && all;
  }, { timeout: 5000 }).then((h) => h.jsonValue(), () => []);
  check(names.some((n) => /locked/i.test(n)), `a locked mission is read as locked (${names.join(" | ")})`);
  await session.detach();
  await phonePage.close();

  check(problems.length === 0, "no console or page error");
  status = problems.length === 0 ? 0 : 1;
} catch (e) {
  console.log(`FAIL ${e.stack || e}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(served, { recursive: true, force: true });
  fs.rmSync(profile, { recursive: true, force: true });
}
if (problems.length) console.log(`${problems.length} problem(s):\n  ${problems.join("\n  ")}`);
process.exit(status);

// The browser build with storage that will not keep the player's progress: local storage full, switched
// off (reading it throws), refusing every write, or missing. The game plays on in each, and tells the
// player once, on screen: "Your progress can't be saved on this device right now". A damaged stored value
// that cannot be set aside (its hundred spare names all taken) is said once, not on every read.
//   node tests/web/storage_test.mjs [BUILD_FOLDER]   (default build/web; CHROMIUM=the browser)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "./static_server.mjs";
import { probe, sleep, tap, waitFor } from "./level_driver.mjs";

const folder = path.resolve(process.argv[2] || "build/web");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const notice = "Your progress can't be saved on this device right now";

const problems = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) problems.push(what);
  return ok;
}

// Plays the level on screen by tapping pairs until it ends; every notice seen on the way is kept.
async function playLevel(page, seen) {
  for (let turns = 0; turns < 400; ++turns) {
    const state = await waitFor(page, "a pair to tap or the level's end",
      (p) => p.page !== "GamePage" || p.adClose || (p.pair && !p.selected), 20000);
    if (state.notice) seen.add(state.notice);
    if (state.adClose) {
      await tap(page, state.adClose);
      await sleep(200);
      continue;
    }
    if (state.page !== "GamePage") return state;
    await sleep(150);  // on a sliding board the tiles glide after each pair
    const still = await probe(page);
    if (JSON.stringify(still.pair) !== JSON.stringify(state.pair)) continue;
    await tap(page, state.pair[0]);
    await waitFor(page, "the first tile selected", (p) => p.selected || p.page !== "GamePage", 3000);
    await tap(page, state.pair[1]);
    const after = await waitFor(page, "the pair to go", (p) => (!p.selected && p.tiles <= state.tiles - 2) || p.page !== "GamePage", 5000);
    if (after.notice) seen.add(after.notice);
  }
  throw new Error("the level did not end");
}

// Every notice the page shows within a stretch of time.
async function noticesWithin(page, ms, seen = new Set()) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const p = await probe(page).catch(() => null);
    if (p && p.notice) seen.add(p.notice);
    await sleep(50);
  }
  return seen;
}

const served = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-storage-served-"));
fs.cpSync(folder, served, { recursive: true });
const server = await serve(served, 0);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-storage-"));
const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--no-first-run"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });

// A page of its own (a fresh context: storage of its own), with the page's errors and its log collected.
async function newPage(before) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => log.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  if (before) await page.evaluateOnNewDocument(before);
  return { context, page, log };
}

const startPage = (page) => waitFor(page, "the start page", (p) => p.page === "StartPage" && p.play, 30000);

let status = 1;
try {
  // Full: a player who has played before fills the site's storage; the level they then win cannot be
  // kept, and they are told, once, while the game plays on.
  {
    const { context, page } = await newPage();
    await page.goto(url, { waitUntil: "load" });
    await startPage(page);
    const filled = await page.evaluate(() => {
      let bytes = 0;
      for (let size = 1 << 20, i = 0; size >= 4; ) {
        try {
          localStorage.setItem(`filler/${i++}`, "x".repeat(size));
          bytes += size;
        } catch {
          size >>= 1;
        }
      }
      return bytes;
    });
    await page.goto(url, { waitUntil: "load" });
    const ready = await startPage(page);
    const seen = await noticesWithin(page, 1000);
    check(seen.size === 0, `with storage full (${(filled / 1e6).toFixed(1)} MB of other data), nothing is said before anything is lost (${[...seen].join(", ") || "nothing"})`);
    await tap(page, ready.play);
    await waitFor(page, "the board", (p) => p.page === "GamePage" && p.tiles > 0);
    const end = await playLevel(page, seen);
    await noticesWithin(page, 1500, seen);
    check(end.page === "LevelCompleted", `the level is won and the game plays on (${end.page})`);
    check(seen.has(notice), `a win that cannot be kept shows "${notice}" (${[...seen].join(", ") || "no notice"})`);
    await context.close();
  }

  // Switched off, refusing, missing: storage that throws three ways. Each run plays, and says so once.
  const ways = [
    ["switched off (reading it throws)", () => {
      Object.defineProperty(window, "localStorage", { configurable: true, get() { throw new DOMException("The operation is insecure.", "SecurityError"); } });
    }],
    ["refusing every write", () => {
      Storage.prototype.setItem = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
      Storage.prototype.removeItem = function () { throw new DOMException("The operation is insecure.", "SecurityError"); };
    }],
    ["missing", () => { Object.defineProperty(window, "localStorage", { configurable: true, value: null }); }],
  ];
  for (const [way, spoil] of ways) {
    const { context, page } = await newPage(spoil);
    await page.goto(url, { waitUntil: "load" });
    const ready = await startPage(page);
    const seen = await noticesWithin(page, 1500);
    if (!seen.has(notice)) {  // nothing written at the start: the first level's win is
      await tap(page, ready.play);
      await waitFor(page, "the board", (p) => p.page === "GamePage" && p.tiles > 0);
      await playLevel(page, seen);
      await noticesWithin(page, 1500, seen);
    }
    check(seen.has(notice) && seen.size === 1, `with storage ${way}, the game plays and shows "${notice}" (${[...seen].join(", ") || "no notice"})`);
    // Shown once a run: after it has gone, the game's further writes bring it back no more.
    await noticesWithin(page, 4000);
    const later = await probe(page);
    if (later.play) await tap(page, later.play);
    const again = await noticesWithin(page, 2500);
    check(!again.has(notice), `with storage ${way}, the notice shows once a run`);
    await context.close();
  }

  // A damaged value whose hundred spare names are all taken cannot be set aside: said once, however
  // often it is read.
  {
    const { context, page, log } = await newPage(() => {
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      localStorage.setItem("pawlinko/HintKEY", "i:damaged");
      for (let n = 1; n <= 100; ++n) localStorage.setItem(n === 1 ? "pawlinko-damaged/HintKEY" : `pawlinko-damaged/HintKEY.${n}`, `i:old${n}`);
    });
    await page.goto(url, { waitUntil: "load" });
    const ready = await startPage(page);
    await tap(page, ready.play);  // the game page shows the hints on its badge
    await waitFor(page, "the board", (p) => p.page === "GamePage" && p.tiles > 0);
    await sleep(1000);
    await page.keyboard.press("Escape");
    await sleep(500);
    await page.keyboard.press("Escape");
    await sleep(1000);
    const said = log.filter((l) => l.text.includes("'HintKEY' is damaged and could not be moved aside")).length;
    const kept = await page.evaluate(() => localStorage.getItem("pawlinko/HintKEY"));
    check(said === 1 && kept === "i:damaged", `a damaged value that cannot be set aside is said once (${said} times), and left as it is`);
    await context.close();
  }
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
  console.log("\nThe storage test failed:");
  for (const p of problems) console.log(`  ${p}`);
  status = 1;
} else {
  console.log("\nThe storage test passed.");
}
process.exit(status);

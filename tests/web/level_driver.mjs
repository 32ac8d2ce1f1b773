// Plays the browser build as a player would, for the tests that need a level played to its end: starts
// Debian's Chromium headless, reads the page's probe (where Play, a pair and an ad's close control are on
// screen) and taps there with real touches. Any console error, page error or breach of the page's
// security policy is recorded in `problems`.
import os from "node:os";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Chromium from the machine (CHROMIUM, or Debian's), headless, with no traffic of its own; the profile is
// a fresh folder removed by close().
export async function launchChromium({ insecureCerts = false } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pawlinko-chromium-"));
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--no-first-run"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium's sandbox refuses root
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true,
                                          userDataDir: profile, args, acceptInsecureCerts: insecureCerts });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A phone-shaped page whose console errors, page errors and policy breaches land in problems.
export async function phonePage(browser, problems) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent: await browser.userAgent() });
  await page.evaluateOnNewDocument(() => {
    document.addEventListener("securitypolicyviolation", (e) => {
      console.error(`security policy breached: ${e.violatedDirective} by ${e.blockedURI || "inline code"}`);
    });
  });
  page.on("console", (m) => { if (m.type() === "error") problems.push(`console error: ${m.text()}`); });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  return page;
}

export const probe = (page) => page.evaluate(() => JSON.parse(Module.ccall("pawlinko_probe", "string", [], [])));

export async function waitFor(page, what, test, timeoutMs = 15000) {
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

export async function tap(page, at) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
  await page.touchscreen.tap(box.x + at.x, box.y + at.y);
}

// Opens the game and waits for its start page.
export async function openGame(page, url) {
  await page.goto(url, { waitUntil: "load" });
  return waitFor(page, "the start page", (p) => p.page === "StartPage" && p.play, 30000);
}

// Plays the level on screen through taps until it ends; returns the probe on the page that follows.
export async function playLevel(page) {
  for (let turns = 0; turns < 400; ++turns) {
    const state = await waitFor(page, "a pair to tap or the level's end",
      (p) => p.page !== "GamePage" || p.adClose || (p.pair && !p.selected), 20000);
    if (state.adClose) {
      await tap(page, state.adClose);
      await sleep(200);
      continue;
    }
    if (state.page !== "GamePage") return state;
    await sleep(150);  // on a sliding board the tiles glide after each pair: tapped once they lie still
    const still = await probe(page);
    if (JSON.stringify(still.pair) !== JSON.stringify(state.pair)) continue;
    await tap(page, state.pair[0]);
    await waitFor(page, "the first tile selected", (p) => p.selected || p.page !== "GamePage", 3000);
    await tap(page, state.pair[1]);
    await waitFor(page, "the pair to go", (p) => (!p.selected && p.tiles <= state.tiles - 2) || p.page !== "GamePage", 5000);
  }
  throw new Error("the level did not end after 400 turns");
}

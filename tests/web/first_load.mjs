// The first load as a phone meets it: a browser that has never seen the game (no cache, no service
// worker) on Chromium's "Fast 4G" and "Slow 4G" presets, emulated over the DevTools protocol, and the
// second visit, served by the service worker. Each figure is the page's own clock when the start page
// was first drawn, and it is printed beside its goal: a missed goal is a figure, not a failure.
// The loading screen is watched on the slow network: its bar must move with the download.
import { PredefinedNetworkConditions } from "puppeteer-core";

const goals = { "Fast 4G": 2500, "Slow 4G": 8000, second: 500 };

async function startPageDrawnMs(page) {
  await page.waitForFunction(() => {
    try {
      return Module.ccall("pawlinko_first_frame_ms", "number", [], []) > 0;
    } catch {
      return false;  // the game's script is not there yet
    }
  }, { timeout: 90000, polling: 50 });
  const page_ = await page.evaluate(() => JSON.parse(Module.ccall("pawlinko_probe", "string", [], [])).page);
  return { ms: await page.evaluate(() => Module.ccall("pawlinko_first_frame_ms", "number", [], [])), page: page_ };
}

// The loading bar's values while the page loads, sampled by the page itself.
function watchLoadingBar(page) {
  return page.evaluateOnNewDocument(() => {
    window.loadingBarSeen = [];
    const sample = () => {
      const bar = document.getElementById("progress");
      if (bar) {
        const value = Number(bar.getAttribute("aria-valuenow"));
        if (window.loadingBarSeen[window.loadingBarSeen.length - 1] !== value) window.loadingBarSeen.push(value);
      }
      if (!document.getElementById("loading")?.classList.contains("gone")) setTimeout(sample, 20);
    };
    document.addEventListener("DOMContentLoaded", sample);
  });
}

// newPhonePage(context) gives a page set up as the phone; returns the figures, each { name, ms, goal }.
export async function measureFirstLoads(browser, url, newPhonePage, check) {
  const figures = [];
  for (const preset of ["Fast 4G", "Slow 4G"]) {
    const context = await browser.createBrowserContext();
    try {
      const page = await newPhonePage(context);
      await page.setCacheEnabled(false);
      await page.emulateNetworkConditions(PredefinedNetworkConditions[preset]);
      if (preset === "Slow 4G") await watchLoadingBar(page);
      await page.goto(url, { waitUntil: "domcontentloaded" });
      const drawn = await startPageDrawnMs(page);
      figures.push({ name: `first visit, ${preset}, no cache`, ms: drawn.ms, goal: goals[preset] });
      if (preset === "Slow 4G") {
        const seen = await page.evaluate(() => window.loadingBarSeen);
        const rising = seen.every((v, i) => i === 0 || v >= seen[i - 1]);
        check(seen.length >= 4 && rising && seen[seen.length - 1] === 100,
              `the loading bar fills with the download (${seen.length} steps: ${seen.slice(0, 4).join(" ")} ... ${seen.slice(-3).join(" ")})`);
        const hidden = await page.$eval("#loading", (e) => e.classList.contains("gone"));
        check(hidden && drawn.page === "StartPage", "the loading screen gives way to the start page");
      }
    } finally {
      await context.close();
    }
  }

  // The second visit: the service worker has kept the build, so the network hardly matters.
  const context = await browser.createBrowserContext();
  try {
    const page = await newPhonePage(context);
    await page.goto(url, { waitUntil: "domcontentloaded" });
    await startPageDrawnMs(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.emulateNetworkConditions(PredefinedNetworkConditions["Slow 4G"]);
    await page.goto(url, { waitUntil: "domcontentloaded" });
    const drawn = await startPageDrawnMs(page);
    figures.push({ name: "second visit, Slow 4G, service worker", ms: drawn.ms, goal: goals.second });
  } finally {
    await context.close();
  }
  return figures;
}

export function printFirstLoads(figures) {
  for (const f of figures) {
    const verdict = f.ms <= f.goal ? "met" : "MISSED";
    console.log(`  ${f.name.padEnd(38)} ${f.ms.toFixed(0).padStart(6)} ms to the start page (at most ${f.goal} ms) ${verdict}`);
  }
}

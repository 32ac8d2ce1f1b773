// Lighthouse's mobile audit of the browser build, as a phone on a slow network meets its first load:
// serves the built page on 127.0.0.1, runs Lighthouse's performance audit (mobile form factor, its
// default simulated throttling: a slow 4G network and a CPU four times slower) through Debian's Chromium
// several times, and prints each run's figures, then their medians beside the goals. A missed goal is a
// figure, not a failure: it exits non-zero only when the audit itself cannot run.
//   node bench/lighthouse/run.mjs [BUILD_FOLDER] [RUNS]   (defaults build/web, 3; CHROMIUM=the browser)
// Its own package (bench/lighthouse/package.json), so the browser test's install does not bring it in.
import path from "node:path";
import * as chromeLauncher from "chrome-launcher";
import lighthouse from "lighthouse";
import { serve } from "../../tests/web/static_server.mjs";

const folder = path.resolve(process.argv[2] || "build/web");
const runs = Math.max(1, Number(process.argv[3] || 3));
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

// What each figure is called in the report, and its goal: at most (for times) or at least (the score).
const figures = [
  { id: "total-blocking-time", label: "Lighthouse mobile: Total Blocking Time", unit: "ms", most: 200 },
  { id: "max-potential-fid", label: "Lighthouse mobile: Max Potential First Input Delay", unit: "ms", most: 130 },
  { id: "largest-contentful-paint", label: "Lighthouse mobile: Largest Contentful Paint", unit: "ms", most: 2500 },
  { id: "performance", label: "Lighthouse mobile: performance score", unit: "", least: 95 },
];

// Chromium as Debian ships it, headless; its sandbox refuses to start as root.
const flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync"];
if (process.getuid && process.getuid() === 0) flags.push("--no-sandbox");

function valueOf(lhr, id) {
  if (id === "performance") {
    const score = lhr.categories.performance?.score;
    return score == null ? NaN : Math.round(score * 100);
  }
  const audit = lhr.audits[id];
  return audit && typeof audit.numericValue === "number" ? audit.numericValue : NaN;
}

const median = (values) => {
  const sorted = values.filter((v) => !Number.isNaN(v)).sort((a, b) => a - b);
  if (!sorted.length) return NaN;
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const holds = (f, v) => !Number.isNaN(v) && (f.most !== undefined ? v <= f.most : v >= f.least);
const shown = (f, v) => (Number.isNaN(v) ? "-" : `${Math.round(v)}${f.unit ? " " + f.unit : ""}`);
const goal = (f) => (f.most !== undefined ? `<= ${f.most}${f.unit ? " " + f.unit : ""}` : `>= ${f.least}`);

const server = await serve(folder, 0);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const seen = figures.map(() => []);
let status = 0;
try {
  for (let run = 1; run <= runs; ++run) {
    // A fresh browser each run: nothing cached, no service worker from the run before.
    const chrome = await chromeLauncher.launch({ chromePath: chromium, chromeFlags: flags });
    try {
      const result = await lighthouse(url, { port: chrome.port, output: "json", logLevel: "error",
        onlyCategories: ["performance"], formFactor: "mobile" });
      const values = figures.map((f) => valueOf(result.lhr, f.id));
      values.forEach((v, i) => seen[i].push(v));
      const warnings = result.lhr.runWarnings || [];
      console.log(`run ${run}: ` + figures.map((f, i) => `${f.id} ${shown(f, values[i])}`).join(", ") +
                  (warnings.length ? ` (warnings: ${warnings.join("; ")})` : ""));
    } finally {
      await chrome.kill();
    }
  }
  console.log(`Lighthouse ${runs} runs, the median of each beside its goal:`);
  figures.forEach((f, i) => {
    const m = median(seen[i]);
    const range = seen[i].filter((v) => !Number.isNaN(v));
    const spread = range.length ? `${shown(f, Math.min(...range))}-${shown(f, Math.max(...range))}` : "-";
    console.log(`${f.label}: ${shown(f, m)} (runs ${spread}); goal ${goal(f)}: ${holds(f, m) ? "holds" : "MISSES"}`);
  });
} catch (e) {
  console.error(`Lighthouse could not run: ${e.message}`);
  status = 1;
} finally {
  server.close();
}
process.exit(status);

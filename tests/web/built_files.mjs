// The browser build's files by the names the page asks for ("index.wasm") and the names they are served
// under, which carry a digest of their content ("index.8a30....wasm"), from the build's own record.
import fs from "node:fs";
import path from "node:path";

export function servedNames(folder) {
  const record = path.join(folder, "build.json");
  return fs.existsSync(record) ? JSON.parse(fs.readFileSync(record, "utf8")).files : {};
}

export const servedName = (folder, name) => servedNames(folder)[name] || name;

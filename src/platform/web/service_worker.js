// The page's service worker (served as sw.js). It keeps the build's files in a cache named after their
// content, so the game starts from the phone itself the second time and plays with no network at all.
// A new build is a new name: it fills its own cache and then waits, so a page never changes builds under a
// player. The page offers the update on its start page; the player's tap (a "take over" message) or the
// next start lets it take over, and it deletes the caches of older builds.
// It keeps nothing else: remote settings and ads go to the network as before (and fail quietly offline),
// and the player's progress lives in local storage, which a service worker cannot reach.
// scripts/web-package.py writes the build's name and file list in place of the two markers.
const CACHE = "pawlinko-" + /*build*/"unpackaged"/**/;
const FILES = /*files*/[]/**/;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Checked with the server first (a file the HTTP cache kept must still be the server's), which costs
    // only a "not modified" answer for the files the page has just downloaded.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" })));
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("pawlinko-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The build's file a request asks for, relative to this worker's folder, or null for anything else.
function buildFile(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const file = url.pathname.slice(scope.pathname.length) || "index.html";
  return FILES.includes(file) ? file : null;
}

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const file = buildFile(new URL(event.request.url));
  if (!file) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(file)) || fetch(event.request);
  })());
});

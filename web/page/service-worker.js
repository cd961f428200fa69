// Keeps the game's own files for offline play. The first visit stores them
// all; after that every request for one of them is answered from the store at
// once and the store is refreshed from the network behind it, so a new version
// is there on the next visit. An address's query (?...) names the same file,
// so the store holds each file once, however many addresses were visited.
// Each build has its own store, named after the build's version; a new one
// drops the stores of older versions when it takes over. Other requests (other
// files, other sites) are left to the browser and never stored.
'use strict';

// Replaced by the build with a digest of the site's files.
const VERSION = '@SITE_VERSION@';
const PREFIX = 'cupcake-kitchen';
const STORE = `${PREFIX}-${VERSION}`;
const FILES = [
  './',
  'index.html',
  'page.css',
  'loader.js',
  'cupcake-kitchen.js',
  'cupcake-kitchen.wasm',
  'cupcake-kitchen.data',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
];
const KEPT = new Set(FILES.map((file) => new URL(file, self.location).href));

// The stored name of a request: its address without query or fragment, if it
// is one of the site's files; else null.
function keyOf(request) {
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  return KEPT.has(url.href) ? url.href : null;
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith(PREFIX) && name !== STORE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const key = request.method === 'GET' ? keyOf(request) : null;
  if (!key)
    return;
  event.respondWith(caches.open(STORE).then(async (store) => {
    const kept = await store.match(key);
    const fresh = fetch(request).then((response) => {
      if (response.ok && response.type === 'basic')
        store.put(key, response.clone());
      return response;
    });
    if (kept) {
      event.waitUntil(fresh.catch(() => {}));
      return kept;
    }
    return fresh;
  }));
});

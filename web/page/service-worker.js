// Keeps the game's own files for offline play. The first visit stores them
// all; after that every request is answered from the store at once and the
// store is refreshed from the network behind it, so a new version is there on
// the next visit. Requests for other sites are never made by the page; they
// are left to the browser.
'use strict';

const STORE = 'cupcake-kitchen';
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

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith(caches.open(STORE).then(async (store) => {
    const kept = await store.match(request, { ignoreSearch: true });
    const fresh = fetch(request).then((response) => {
      if (response.ok)
        store.put(request, response.clone());
      return response;
    });
    if (kept) {
      event.waitUntil(fresh.catch(() => {}));
      return kept;
    }
    return fresh;
  }));
});

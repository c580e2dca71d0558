// Brindale opens with no network once visited: every file of the page is kept in a cache named
// after this version, and served from there. A new version (this file changes with every file
// of the page) is fetched whole at the next visit, takes over, and removes the old files.
'use strict';

const version = '@BRINDALE_PAGE_VERSION@';
const files = /* @BRINDALE_PAGE_FILES@ */ [];

// The files are asked of the server anew ('no-cache'): what the browser already holds from the
// visit itself comes from its own cache when the server says it is unchanged, and is not
// downloaded twice.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(version)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== version).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// A file the cache cannot give, for whatever reason, is asked of the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith((async () => {
    try {
      const kept = await (await caches.open(version)).match(event.request, { ignoreSearch: true });
      if (kept)
        return kept;
    } catch (error) {
      // the network may still have it
    }
    return fetch(event.request);
  })());
});

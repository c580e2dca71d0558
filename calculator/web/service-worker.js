// Brindale opens with no network once visited: every file of the page is kept in a cache named
// after this version, and served from there. A new version (this file changes with every file
// of the page) is fetched whole at the next visit, takes over, and removes the old files.
'use strict';

const version = '@BRINDALE_PAGE_VERSION@';
const files = /* @BRINDALE_PAGE_FILES@ */ [];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(version)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== version).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  event.respondWith(caches.open(version)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});

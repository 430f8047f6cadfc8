// The page's service worker: keeps every file of the page in a cache of its own build, so
// that after one visit the page loads with no network. The build writes its files' list and
// a digest of their contents in here; a newly served build is thus a new service worker,
// which fetches the new files into a new cache and drops the old one.
'use strict';

const Build = '@BUILD@';
const Files = [@FILE_LIST@];
const CacheName = 'kajuta-' + Build;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CacheName);
    await cache.addAll(Files.map((file) => new Request(file, {cache: 'reload'})));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== CacheName && name.startsWith('kajuta-')) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// The page's own files come from the cache (the page itself whatever its address
// parameters); everything else, a replay script for one, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith((async () => {
    const cache = await caches.open(CacheName);
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    const page = request.mode === 'navigate' && (url.pathname === scope.pathname ||
                                                url.pathname === scope.pathname + 'index.html');
    const cached = page ? await cache.match('index.html') : await cache.match(request);
    return cached || fetch(request);
  })());
});

// Keeps the page's files, so that a second visit works with no network and
// the page can be installed. The build fills in the files and a cache name
// made from their contents, so a new build replaces the old cache whole.
const cacheName = 'trapezoid-CONTENTS';
const files = ['./'].concat(FILES);

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name !== cacheName)
            .map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET')
        return;
    event.respondWith(caches.match(event.request, { ignoreSearch: true })
        .then((kept) => kept ?? fetch(event.request)));
});

// Keeps the page's files, so that a second visit works with no network and
// the page can be installed. The build fills in the files and a cache name
// made from their contents, so a new build replaces the old cache whole.
const cacheName = 'trapezoid-CONTENTS';
// Only what this browser runs: of the two modules the one it loads, and not
// the documents, which are fetched when they are opened.
const suspending = typeof WebAssembly === 'object' &&
    typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function';
const unused = suspending ? 'trapezoid-asyncify.wasm' : 'trapezoid.wasm';
// The page itself is kept once, as the folder, which answers for
// index.html too.
const files = ['./'].concat(FILES).filter((name) => name !== unused && name !== 'index.html' &&
    !/(^|\/)(README[^/]*|LICENSE[^/]*|[^/]*\.LICENSE)$/.test(name));
const kept = (request) => (new URL(request.url).pathname.endsWith('/index.html')
    ? caches.match(new URL('./', request.url).href) : caches.match(request, { ignoreSearch: true }));

// Each file is revalidated with the server rather than taken from the HTTP
// cache, whose heuristics keep a month-old file for days: unchanged, the
// answer is a short 304, so the page's own loads are not fetched twice.
self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName)
        .then((cache) => cache.addAll(files.map((name) => new Request(name, { cache: 'no-cache' }))))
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
    event.respondWith(kept(event.request).then((response) => response ?? fetch(event.request)));
});

// The page's service worker: it keeps the files of one build of the page in a cache named by a
// hash of them, so that after one visit the page opens and runs without the network. The build
// writes the names and the hashes of the files into the copy it serves (service_worker.cmake),
// so any change of a file makes a new worker, which the browser fetches at the next visit. That
// worker keeps the whole new build first, then takes over at once and drops the old cache: a
// page already open goes on with the program it has loaded, which needs none of its files again,
// and the next load shows the new build.
'use strict';
const cacheName = 'trajek-@TRAJEK_BUILD_HASH@';
// File name to the start of its SHA-256 in hex. Kept as the worker is installed: everything the
// page links, what it loads to run and what it only names (the README, the licences, the icons an
// installed app asks for).
const keptAtOnce = JSON.parse('@TRAJEK_KEPT@');
const hashOf = (name) => keptAtOnce[name];

async function isOfThisBuild(response, name) {
  if (!response.ok) {
    return false;
  }
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256',
                                                           await response.clone().arrayBuffer()));
  const hex = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
  return hex.startsWith(hashOf(name));
}

// The file as this build has it. The browser's HTTP cache is asked first, and revalidated with
// the server; but a server that tells times of change to the second may call a file unchanged
// that was replaced within that second, so a copy of another build is fetched again, whole. The
// page is asked for by its folder, as the browser has just loaded it.
async function fetchOfThisBuild(name) {
  const url = name === 'index.html' ? './' : name;
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(new Request(url, { cache }));
    if (await isOfThisBuild(response, name)) {
      return response;
    }
  }
  throw new Error(`the server has no ${name} of this build`);
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => Promise.all(Object.keys(keptAtOnce).map(
      async (name) => cache.put(name, await fetchOfThisBuild(name)))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  const old = (name) => name.startsWith('trajek-') && name !== cacheName;
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The name of a file of the page that a request asks for ("index.html" for the page's folder),
// or null for anything else.
function pageFile(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== 'GET' || url.origin !== scope.origin ||
      !url.pathname.startsWith(scope.pathname)) {
    return null;
  }
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return hashOf(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const name = pageFile(event.request);
  if (name === null) {
    return;
  }
  event.respondWith(caches.open(cacheName).then(async (cache) => {
    const kept = await cache.match(name);
    if (kept) {
      return kept;
    }
    const response = await fetch(event.request);
    if (await isOfThisBuild(response, name)) {
      await cache.put(name, response.clone());
    }
    return response;
  }));
});

// The page offline: the service worker (sw.js) keeps the page's files, so that after one
// visit the page loads with no network. It is registered once the title is on the screen,
// so that it never delays the game's start.
'use strict';

const GameOffline = (() => {
  let registered = false;

  function register() {
    if (registered || !('serviceWorker' in navigator) || !window.isSecureContext) {
      return;
    }
    registered = true;
    const hadWorker = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadWorker) {
        showStatus('A new version of the page is stored: the next visit (or a reload) plays it.');
      }
    });
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.error('the page cannot be kept for offline play: ' + error.message);
    });
  }

  return {register};
})();

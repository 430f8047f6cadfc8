// The page around the game: the fullscreen button, and the address parameters ?speed=X
// (time runs X times as fast) and ?replay=FILE (a key script beside the page). storage.js
// keeps the game's files, files.js shows them, stopped.js says why the game stopped,
// layout.js places the screen.
'use strict';

const ReplayFile = '/replay.txt';

const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');
const statusLine = document.getElementById('status');

function showStatus(text) {
  statusLine.textContent = text;
}

document.getElementById('fullscreen').addEventListener('click', (event) => {
  event.currentTarget.blur();
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    stage.requestFullscreen().catch(() => showStatus('The browser refused fullscreen.'));
  }
});

// The browser's storage at /persist, filled from IndexedDB before the game starts.
function mountStorage() {
  addRunDependency('persist');
  GameStorage.load().then((problem) => {
    if (problem) {
      showStatus(problem);
    }
    removeRunDependency('persist');
  });
}

// Stores what the game wrote; resolves to 0, or 1 when the browser refused. A store after the
// title has been shown is of the player's files, which the browser is then asked to keep.
function storeFiles() {
  if (Module.firstFrameMs !== null) {
    GameFiles.askToKeepFiles();
  }
  return GameStorage.storeChanged().then((result) => {
    if (result !== 0) {
      showStatus('The browser refused to store the game\'s files.');
    }
    return result;
  });
}

// ?replay=FILE: a key script from beside the page (this site only).
function fetchReplay() {
  const replay = Module.pageParameters.get('replay');
  if (!replay) {
    return;
  }
  const url = new URL(replay, window.location.href);
  if (url.origin !== window.location.origin) {
    showStatus('A replay is taken only from this site.');
    return;
  }
  addRunDependency('replay');
  fetch(url).then((response) => {
    if (!response.ok) {
      throw new Error(response.status + ' ' + response.statusText);
    }
    return response.text();
  }).then((text) => {
    FS.writeFile(ReplayFile, text);
    Module.arguments.push('--replay', ReplayFile);
  }).catch((error) => {
    showStatus('The replay ' + replay + ' cannot be read: ' + error.message);
  }).finally(() => removeRunDependency('replay'));
}

function gameArguments(parameters) {
  const speed = parameters.get('speed');
  return speed ? ['--speed', speed] : [];
}

const pageParameters = new URLSearchParams(window.location.search);
var Module = {
  canvas: canvas,
  pageParameters: pageParameters,
  arguments: gameArguments(pageParameters),
  preRun: [mountStorage, fetchReplay],
  print: (text) => console.log(text),
  printErr: (text) => {
    console.error(text);
    GameStopped.noteLine(text);
  },
  onArgumentRefused: GameStopped.noteRefused,
  kajutaStoreFiles: storeFiles,
  kajutaAnnounce: showStatus,
  firstFrameMs: null,
  onScreenShown: () => {
    if (Module.firstFrameMs === null) {
      Module.firstFrameMs = performance.now();
      GameOffline.register();
      GameLinks.openFromAddress();
    }
  },
  onGameEnded: (code) => {
    Module.gameEnded = code;
    GameStopped.ended(code);
  },
};
canvas.focus();

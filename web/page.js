// The page around the game: the canvas at a whole-number scale, the fullscreen button, the
// game's files in the browser's storage, uploads and downloads, and the address parameters
// ?speed=X (time runs X times as fast) and ?replay=FILE (a key script beside the page).
'use strict';

const GameDirectory = '/persist/kajuta';
const FileFolder = GameDirectory + '/DANE';
const ReplayFile = '/replay.txt';
// As long as a name the menu's prompts take, and the game's writers write.
const LongestStem = 10;

const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');
const statusLine = document.getElementById('status');

function showStatus(text) {
  statusLine.textContent = text;
}

// The largest whole-number scale of 640 x 480 that fits the stage (at least 1).
function fitCanvas() {
  const full = document.fullscreenElement === stage;
  const width = full ? window.innerWidth : document.documentElement.clientWidth;
  const height = full ? window.innerHeight : window.innerHeight - 120;
  const scale = Math.max(1, Math.floor(Math.min(width / 640, height / 480)));
  canvas.style.width = 640 * scale + 'px';
  canvas.style.height = 480 * scale + 'px';
}

window.addEventListener('resize', fitCanvas);
document.addEventListener('fullscreenchange', fitCanvas);
fitCanvas();

document.getElementById('fullscreen').addEventListener('click', (event) => {
  event.currentTarget.blur();
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    stage.requestFullscreen().catch(() => showStatus('The browser refused fullscreen.'));
  }
});

// Stores the files of /persist in IndexedDB, one store after another; resolves to 0, or 1
// when the browser refused.
let storing = Promise.resolve(0);
function storeFiles() {
  storing = storing.then(() => new Promise((resolve) => {
    FS.syncfs(false, (error) => {
      if (error) {
        showStatus('The browser refused to store the game\'s files.');
      }
      listFiles();
      resolve(error ? 1 : 0);
    });
  }));
  return storing;
}

function filesInFolder() {
  try {
    return FS.readdir(FileFolder).filter(
        (name) => FS.isFile(FS.stat(FileFolder + '/' + name).mode) && !name.startsWith('.'));
  } catch (error) {
    return [];
  }
}

function listFiles() {
  const list = document.getElementById('file-list');
  list.replaceChildren();
  for (const name of filesInFolder().sort()) {
    const link = document.createElement('a');
    link.textContent = name;
    link.href = '#';
    link.addEventListener('click', (event) => {
      event.preventDefault();
      download(name);
    });
    const item = document.createElement('li');
    item.append(link);
    list.append(item);
  }
}

function download(name) {
  const bytes = FS.readFile(FileFolder + '/' + name);
  const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// The Polish letters as the game's keyboard types them (src/platform/typed_text.h).
const PlainLetters = {
  'ą': 'a', 'ć': 'c', 'ę': 'e', 'ł': 'l', 'ń': 'n', 'ó': 'o', 'ś': 's', 'ź': 'z', 'ż': 'z',
  'Ą': 'A', 'Ć': 'C', 'Ę': 'E', 'Ł': 'L', 'Ń': 'N', 'Ó': 'O', 'Ś': 'S', 'Ź': 'Z', 'Ż': 'Z',
};

// A name the game's prompts can type: letters, digits, "_" and "-", up to 10 of them, and
// the extension in lower case; a Polish letter becomes its plain letter (żółw: zolw).
function gameFileName(uploaded) {
  const match = /^(.*)\.(gra|sav)$/i.exec(uploaded);
  if (!match) {
    return null;
  }
  const plain = match[1].replace(/[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]/g, (letter) => PlainLetters[letter]);
  const stem = plain.replace(/[^A-Za-z0-9_-]/g, '').slice(0, LongestStem);
  return stem ? stem + '.' + match[2].toLowerCase() : null;
}

// Puts an uploaded file into DANE as it is: the game's own reader judges it when loaded.
async function upload(file) {
  const name = gameFileName(file.name);
  if (!name) {
    showStatus(file.name + ' is not a level set (.gra) or a saved game (.sav).');
    return;
  }
  const taken = filesInFolder().find((existing) => existing.toLowerCase() === name.toLowerCase());
  if (taken && !window.confirm('DANE already holds ' + taken + '. Replace it?')) {
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const target = FileFolder + '/' + (taken || name);
  const temporary = FileFolder + '/.upload-' + Date.now();
  FS.writeFile(temporary, bytes);
  FS.rename(temporary, target);
  if (await storeFiles() === 0) {
    const stem = (taken || name).replace(/\.[^.]*$/, '');
    showStatus('DANE\\' + (taken || name) + ' is there: "Odczytaj" (or "Kontynuuj") and "' +
               stem + '" load it.');
  }
}

const uploadInput = document.getElementById('upload');
document.getElementById('open').addEventListener('click', (event) => {
  event.currentTarget.blur();
  uploadInput.click();
});
uploadInput.addEventListener('change', async () => {
  for (const file of uploadInput.files) {
    await upload(file);
  }
  uploadInput.value = '';
});
document.getElementById('files').addEventListener('toggle', listFiles);

// The browser's storage at /persist, filled from IndexedDB before the game starts.
function mountStorage() {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('persist');
  FS.syncfs(true, (error) => {
    if (error) {
      showStatus('The browser\'s storage cannot be read: files will not be kept.');
    }
    removeRunDependency('persist');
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
    showStatus(statusLine.textContent ? statusLine.textContent + '\n' + text : text);
  },
  kajutaStoreFiles: storeFiles,
  firstFrameMs: null,
  onScreenShown: () => {
    if (Module.firstFrameMs === null) {
      Module.firstFrameMs = performance.now();
    }
  },
  onGameEnded: (code) => {
    Module.gameEnded = code;
    showStatus(code === 0 ? 'The game has ended. Reload the page to play again.'
                          : 'The game stopped. Reload the page to play again.');
  },
};
canvas.focus();

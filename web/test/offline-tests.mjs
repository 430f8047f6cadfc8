// Browser tests of the page as an app: installable, offline after one visit, a new build
// taken at the next visit, served compressed; and level sets shared by a link.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as h from './harness.mjs';
import {answerNextQuestion} from './files-tests.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function check(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

// Asks the page `question` (a function resolving to true or false) until it says true.
async function waitUntil(page, question, what, argument = null) {
  for (const started = Date.now(); !(await page.evaluate(question, argument).catch(() => false));) {
    check(Date.now() - started < 20000, what + ': not within 20 s');
    await sleep(100);
  }
}

// Waits until the page's service worker controls it and its cache holds the site's files.
async function waitUntilKept(page, site) {
  await waitUntil(page, async (count) => {
    const names = await caches.keys();
    return navigator.serviceWorker.controller !== null && names.length === 1 &&
           (await (await caches.open(names[0])).keys()).length === count;
  }, 'the service worker keeps the page', site.files.filter((file) => file !== 'sw.js').length);
}

async function cachedText(page, file) {
  return page.evaluate(async (name) => {
    const [cacheName] = await caches.keys();
    const response = await (await caches.open(cacheName)).match(name);
    return response ? response.text() : null;
  }, file);
}

function pngSize(bytes) {
  return {width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20)};
}

export function register(test, {browser, server, site, openGame, replay, nativeBuild, figures, golden,
                                sourceDirectory}) {
  test('the page is an installable app: its manifest, the game\'s icon, and play with no network', async () => {
    const page = await h.openPage(browser);
    await page.evaluateOnNewDocument(() => {
      window.persistAsked = 0;
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => {
        ++window.persistAsked;
        return persist();
      };
    });
    await openGame(page);
    const manifest = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      return (await fetch(link.href)).json();
    });
    check(manifest.name === 'Kajuta' && manifest.display === 'standalone',
          'the manifest: ' + JSON.stringify(manifest));
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((entry) => entry.sizes === size + 'x' + size);
      check(icon && icon.type === 'image/png', 'no ' + size + ' px icon in ' + JSON.stringify(manifest.icons));
      const bytes = Buffer.from(await (await fetch(server.url + icon.src)).arrayBuffer());
      const shown = pngSize(bytes);
      check(shown.width === size && shown.height === size, icon.src + ' is ' + JSON.stringify(shown));
    }
    const cdp = await page.createCDPSession();
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    // A browser context of a test is off the record, which alone keeps the page from installing.
    const errors = installabilityErrors.filter((error) => error.errorId !== 'in-incognito');
    check(errors.length === 0, 'the page cannot be installed: ' + JSON.stringify(errors));

    await waitUntilKept(page, site);
    const input = await page.$('#upload');
    const upload = path.join(site.root, 'scripts', 'trzymaj.gra');
    fs.writeFileSync(upload, 'a level set to keep');
    await input.uploadFile(upload);
    await h.waitFor(page, () => window.persistAsked > 0, 'the page asks the browser to keep its files', 5000);

    await page.setOfflineMode(true);
    await page.reload();
    await h.waitFor(page, () => window.Module && Module.firstFrameMs !== null, 'the title with no network');
    await page.keyboard.press('Enter');
    await h.waitForScreen(page, golden, 'the menu with no network', 5000);
    check((await h.pageFile(page, 'trzymaj.gra')).toString() === 'a level set to keep',
          'the uploaded file is not there offline');
    await page.browserContext().close();
  });

  test('a newly served build replaces the kept page at the next visit', async () => {
    const copy = new h.Site(site.webBuild, {copy: true});
    const copyServer = await h.startServer(copy.root);
    const page = await h.openPage(browser);
    try {
      await page.goto(copyServer.url + 'index.html');
      await waitUntilKept(page, copy);
      const oldCache = await page.evaluate(() => caches.keys());
      // The next build: another page, and a service worker with another digest.
      const marker = '<!-- the next build -->';
      const index = path.join(copy.root, 'index.html');
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8') + marker);
      const worker = path.join(copy.root, 'sw.js');
      fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const Build = '[^']*'/,
                                                                      'const Build = \'next\''));
      for (const file of ['index.html', 'sw.js']) {
        fs.rmSync(path.join(copy.root, file + '.gz'), {force: true});
      }
      await page.reload();
      await waitUntil(page, async () => (await caches.keys()).join() === 'kajuta-next',
                      'the next build\'s cache replaces ' + oldCache);
      check((await cachedText(page, 'index.html')).endsWith(marker), 'the kept index.html is the old one');
      await page.setOfflineMode(true);
      await page.reload();
      await h.waitFor(page, () => window.Module && Module.firstFrameMs !== null, 'the next build offline');
      check((await page.content()).includes('the next build'), 'offline, the page is the old build');
    } finally {
      await page.browserContext().close();
      h.stopServer(copyServer);
      copy.remove();
    }
  });

  test('the server of make run-web sends the precompressed files; the README\'s replay example plays', async () => {
    let sent = 0;
    let whole = 0;
    for (const file of ['kajuta.wasm', 'kajuta.js', 'kajuta.data']) {
      const plain = fs.readFileSync(path.join(site.webBuild, file));
      const response = await fetch(server.url + file, {headers: {'Accept-Encoding': 'gzip'}});
      // fetch unpacks the body; the header and the length on the wire tell what was sent.
      check(response.headers.get('content-encoding') === 'gzip', file + ' is sent uncompressed');
      const length = Number(response.headers.get('content-length'));
      check(Buffer.from(await response.arrayBuffer()).equals(plain), file + ' arrives changed');
      check(length === fs.statSync(path.join(site.webBuild, file + '.gz')).size,
            file + ' is not sent as the build compressed it');
      sent += length;
      whole += plain.length;
    }
    const wasm = await fetch(server.url + 'kajuta.wasm');
    check(wasm.headers.get('content-type') === 'application/wasm', 'kajuta.wasm is sent as ' +
          wasm.headers.get('content-type'));
    figures.push(['the three files as make run-web sends them', (sent / 1024).toFixed(1) + ' KiB of ' +
                  (whole / 1024).toFixed(1) + ' KiB']);

    const texts = ['README.md', 'docs/web.md'].map((file) => path.join(sourceDirectory, file))
                      .filter((file) => fs.existsSync(file)).map((file) => fs.readFileSync(file, 'utf8'));
    const example = texts.join('\n').match(/index\.html\?speed=[^\s`]*replay=[^\s`]+/);
    check(example, 'the README has no replay example');
    const page = await h.openPage(browser);
    await page.goto(server.url + example[0]);
    await h.waitFor(page, () => window.Module && Module.firstFrameMs !== null, 'the example\'s title');
    const replayName = new URLSearchParams(example[0].split('?')[1]).get('replay');
    const script = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/replay.txt')));
    check(script === fs.readFileSync(path.join(site.webBuild, replayName), 'utf8'),
          'the example\'s replay is not ' + replayName);
    await h.waitFor(page, () => document.getElementById('screen').width === 640, 'the example leaves the title');
    await sleep(1500);
    const state = await page.evaluate(() => ({ended: Module.gameEnded, status: document.getElementById('status').textContent}));
    check(state.ended === undefined && state.status === '', 'the example stops: ' + JSON.stringify(state));
    await page.browserContext().close();
  });

  test('a level set shared by a link arrives byte for byte, after asking; a cut link is refused', async () => {
    const native = new h.NativeGame(nativeBuild);
    const sender = await h.openPage(browser);
    await openGame(sender);
    const linkOf = async (name, bytes) => sender.evaluate(
        (file, data) => GameLinks.linkOf(file, Uint8Array.from(data)), name, [...bytes]);
    // "Copy link" beside morvi.gra, the default set.
    await sender.evaluate(() => {
      document.getElementById('files').open = true;
    });
    await sleep(100);
    await sender.evaluate(() => [...document.querySelectorAll('#file-list li')]
                                    .find((item) => item.querySelector('a').textContent === 'morvi.gra')
                                    .querySelector('button').click());
    await h.waitFor(sender, () => GameLinks.lastLink !== null, 'Copy link gives a link', 5000);
    const defaultLink = await sender.evaluate(() => GameLinks.lastLink);
    figures.push(['the link of the default level set', defaultLink.length + ' characters']);
    check(defaultLink.length <= 4000, 'the default set\'s link is ' + defaultLink.length + ' characters');
    check(defaultLink.startsWith(server.url) && new URL(defaultLink).hash.startsWith('#set=morvi.'),
          'the link is ' + defaultLink.slice(0, 80));

    const own = Buffer.from(Array.from({length: 3000}, (unused, i) => (i * 7919) % 251));
    const damaged = native.file('morvi.gra').subarray(0, 40);
    const ownLink = await linkOf('Zestaw_1', own);
    const damagedLink = await linkOf('zly', damaged);
    const otherMorvi = await linkOf('morvi', own);

    const receiver = await h.openPage(browser);
    const open = async (link, answers) => {
      const questions = [];
      const answer = (dialog) => {
        questions.push(dialog.message());
        (answers.shift() ? dialog.accept() : dialog.dismiss());
      };
      receiver.on('dialog', answer);
      await receiver.goto(link);
      await h.waitFor(receiver, () => window.Module && Module.firstFrameMs !== null, 'the page of a link');
      await h.waitFor(receiver, () => document.getElementById('status').textContent !== '', 'the link is taken', 5000);
      receiver.off('dialog', answer);
      return questions;
    };
    let questions = await open(ownLink, [false]);
    check(questions.length === 1 && questions[0].includes('Zestaw_1'), 'the question: ' + questions);
    check(await h.pageFile(receiver, 'Zestaw_1.gra') === null, 'the set was added after "no"');
    questions = await open(ownLink, [true]);
    check((await h.pageFile(receiver, 'Zestaw_1.gra')).equals(own), 'the set changed on the way');
    check(!receiver.url().includes('#'), 'the address keeps the set: ' + receiver.url().slice(0, 80));

    // Never over a file without asking: "no" to the replace question keeps the game's morvi.gra.
    questions = await open(otherMorvi, [true, false]);
    check(questions.length === 2 && questions[1].includes('Replace'), 'the questions: ' + questions);
    check((await h.pageFile(receiver, 'morvi.gra')).equals(native.file('morvi.gra')), 'morvi.gra was replaced');

    // Cut short or changed on the way: refused, with no question.
    const data = ownLink.indexOf('.', ownLink.indexOf('#set=')) + 1;
    const middle = data + Math.floor((ownLink.length - data) / 2);
    const flipped = ownLink.slice(0, middle) + (ownLink[middle] === 'A' ? 'B' : 'A') + ownLink.slice(middle + 1);
    for (const bad of [ownLink.slice(0, -12), ownLink.slice(0, middle), flipped]) {
      await receiver.evaluate(() => GameStorage.remove(GameFiles.Folder + '/Zestaw_1.gra'));
      questions = await open(bad, []);
      check(questions.length === 0, 'a bad link asks ' + questions);
      const status = await receiver.$eval('#status', (line) => line.textContent);
      check(status.includes('damaged or cut short'), 'a bad link: the page says ' + status);
      check(await h.pageFile(receiver, 'Zestaw_1.gra') === null, 'a bad link added the set');
    }

    // A damaged set comes as it is: the game's own reader refuses it at Odczytaj.
    await open(damagedLink, [true]);
    fs.writeFileSync(path.join(native.directory, 'DANE', 'zly.gra'), damaged);
    const loadDamaged = 'Enter\n+300 Down Enter\n+300 "zly" Enter\n';
    const refused = native.run(loadDamaged);
    await replay('load-linked-damaged.txt', loadDamaged, {page: receiver});
    await h.waitForScreen(receiver, refused, 'Odczytaj of the damaged set of a link');
    native.remove();
    await sender.browserContext().close();
    await receiver.browserContext().close();
  });
}

// The web page in headless Chromium, against the desktop program's screens and files:
//   node test/run-tests.mjs WEB_BUILD NATIVE_BUILD [--page-screenshot FILE.png]
// Prints each test's result and the page's figures; exits with 1 when a test failed.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as h from './harness.mjs';
import * as filesTests from './files-tests.mjs';
import {deviceTests} from './devices.mjs';
import {englishTests} from './english.mjs';
import * as offlineTests from './offline-tests.mjs';

const [webBuild, nativeBuild] = process.argv.slice(2, 4);
const screenshotOption = process.argv.indexOf('--page-screenshot');
const pageScreenshot = screenshotOption > 0 ? process.argv[screenshotOption + 1] : null;
const sourceDirectory = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const golden = h.readPngFile(path.join(sourceDirectory, 'tests/golden/menu.png'));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const figures = [];
const tests = [];
function test(name, body) {
  tests.push({name, body});
}

function check(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

function solutions() {
  const folder = path.join(sourceDirectory, 'data/solutions');
  return fs.readdirSync(folder).filter((name) => name.endsWith('.txt')).sort().map(
      (name) => fs.readFileSync(path.join(folder, name), 'utf8'));
}

const site = new h.Site(webBuild);
const server = await h.startServer(site.root);
const browser = await h.launchBrowser();

// The share of one core the page's main thread spent on tasks over `ms`, in per cent.
async function cpuShare(page, ms) {
  const before = await page.metrics();
  await sleep(ms);
  const after = await page.metrics();
  return 100 * (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
}

async function openGame(page, parameters = '') {
  await page.goto(server.url + parameters);
  await h.waitFor(page, () => window.Module && Module.firstFrameMs !== null, 'the title is shown');
}

// A page that plays `script` (a key script) at `speed`, in a fresh profile unless one is given.
async function replay(name, script, {speed = 10, page = null} = {}) {
  const address = site.addScript(name, script);
  const played = page || await h.openPage(browser);
  await openGame(played, '?speed=' + speed + '&replay=' + address);
  return played;
}

test('the menu in the page is the golden menu screen, pixel for pixel; the footer has the version', async () => {
  const page = await h.openPage(browser);
  await openGame(page);
  figures.push(['first title frame after navigation (fresh profile)',
                (await page.evaluate(() => Module.firstFrameMs)).toFixed(0) + ' ms']);
  const version = /project\(kajuta VERSION ([0-9.]+)/.exec(
      fs.readFileSync(path.join(sourceDirectory, 'CMakeLists.txt'), 'utf8'))[1];
  const footer = await page.$eval('#version', (element) => element.textContent);
  check(footer === 'Kajuta ' + version, 'the footer says "' + footer + '", not Kajuta ' + version);
  figures.push(['CPU of the page on the title over 10 s', (await cpuShare(page, 10000)).toFixed(2) +
                ' % of one core']);
  await page.keyboard.press('Enter');
  await h.waitForScreen(page, golden, 'menu');
  if (pageScreenshot) {
    await page.screenshot({path: pageScreenshot});
  }
  await sleep(1000);
  figures.push(['CPU of the page idle in the menu over 10 s', (await cpuShare(page, 10000)).toFixed(2) +
                ' % of one core']);

  // The largest whole-number scale that fits: 2 in 1400 x 1100.
  await page.setViewport({width: 1400, height: 1100});
  await sleep(200);
  const shown = await page.evaluate(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return {width: box.width, height: box.height,
            rendering: getComputedStyle(document.getElementById('screen')).imageRendering};
  });
  check(shown.width === 1280 && shown.height === 960,
        'the canvas is shown at ' + shown.width + ' x ' + shown.height + ' in 1400 x 1100');
  check(shown.rendering === 'pixelated', 'the canvas is drawn ' + shown.rendering);
  await page.click('#fullscreen');
  await h.waitFor(page, () => document.fullscreenElement === document.getElementById('stage'),
                  'the Fullscreen button', 5000);
  await page.evaluate(() => document.exitFullscreen());
  await h.waitFor(page, () => document.fullscreenElement === null, 'leaving fullscreen', 5000);

  await page.reload();
  await h.waitFor(page, () => window.Module && Module.firstFrameMs !== null, 'the title again');
  figures.push(['first title frame after navigation (reload)',
                (await page.evaluate(() => Module.firstFrameMs)).toFixed(0) + ' ms']);
  await page.browserContext().close();
});

test('keys reach the game and the browser\'s meaning of them does not fire', async () => {
  const page = await h.openPage(browser, {width: 700, height: 400});
  await page.goto('about:blank');
  await openGame(page);
  const address = page.url();
  await page.evaluate(() => {
    window.kajutaMarker = 'still here';
  });
  // Each step: keys pressed on the page, the pause after them, and whether the screen then
  // must be the desktop program's after the same keys.
  const steps = [
    ['Enter', 500], ['ArrowDown ArrowDown ArrowDown Enter', 800],
    ['F1 ArrowRight ArrowRight ArrowDown q q Space a Space F3 F2', 500], ['F5', 500],
    ['type:Morvi', 0], ['Enter', 1000], ['ArrowRight PageDown End Space', 300, 'the editor'],
    ['Escape', 800], ['ArrowUp ArrowUp ArrowUp Enter', 2500], ['Backspace', 2500],
    ['ArrowRight ArrowDown Space', 500, 'play'],
  ];
  const native = new h.NativeGame(nativeBuild);
  let script = '';
  for (const [keys, pause, screen] of steps) {
    if (keys.startsWith('type:')) {
      await page.keyboard.type(keys.slice(5));
      script += '"' + keys.slice(5) + '"\n';
    } else {
      for (const key of keys.split(' ')) {
        await page.keyboard.press(key);
      }
      script += keys.replace(/Arrow/g, '').replace('Escape', 'Esc').replace('PageDown', 'PgDn') + '\n';
    }
    await sleep(pause);
    if (screen) {
      await h.waitForScreen(page, native.run(script, pause), 'typed keys in ' + screen, 5000);
    }
    script += '+' + pause + ' ';
  }
  native.remove();
  const state = await page.evaluate(() => ({
    marker: window.kajutaMarker, scrollY: window.scrollY, scrollX: window.scrollX,
    scrollable: document.documentElement.scrollHeight > window.innerHeight,
  }));
  check(page.url() === address, 'the page left ' + address + ' for ' + page.url());
  check(state.marker === 'still here', 'the page was reloaded');
  check(state.scrollable, 'the test page is too short to scroll');
  check(state.scrollY === 0 && state.scrollX === 0, 'the page scrolled to ' + state.scrollX + ', ' + state.scrollY);
  await page.browserContext().close();
});

test('a Polish letter becomes its plain letter, typed on the page and in an uploaded name', async () => {
  const page = await h.openPage(browser);
  await openGame(page);
  const cases = [['zażółć.gra', 'zazolc.gra'], ['ąęł.gra', 'ael.gra'], ['ŻÓŁW.SAV', 'ZOLW.sav'],
                 ['Mój zestaw ść.gra', 'Mojzestaws.gra'], ['€.gra', null]];
  for (const [uploaded, expected] of cases) {
    const name = await page.evaluate((file) => GameFiles.gameFileName(file), uploaded);
    check(name === expected, uploaded + ' is kept as ' + name + ', not ' + expected);
  }
  await page.keyboard.press('Enter');
  await sleep(500);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await sleep(800);
  // As a Polish keyboard gives them: AltGr with the letter, which some systems report as
  // Ctrl and Alt held too.
  await page.evaluate(() => {
    for (const key of 'żółwĄ') {
      const altGraph = key !== 'ó';
      window.dispatchEvent(new KeyboardEvent('keydown', {
        key, bubbles: true, cancelable: true, ctrlKey: altGraph, altKey: altGraph,
        modifierAltGraph: altGraph,
      }));
    }
  });
  const native = new h.NativeGame(nativeBuild);
  await h.waitForScreen(page, native.run('Enter\n+500 Down Enter\n+800 "zolwA"\n', 500),
                        'Polish letters typed at Odczytaj', 5000);
  native.remove();
  await page.browserContext().close();
});

test('the mouse in the editor places, paints and picks tiles as in the window', async () => {
  const page = await h.openPage(browser);
  await openGame(page);
  const keys = ['Enter', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'];
  for (const key of keys) {
    await page.keyboard.press(key);
    await sleep(150);
  }
  await sleep(500);
  const box = await page.$eval('#screen', (canvas) => {
    const rect = canvas.getBoundingClientRect();
    return {left: rect.left, top: rect.top, scale: rect.width / 640};
  });
  // The page point over the middle of board cell (column, row).
  const cell = (column, row) => ({x: box.left + (160 + 20 * column + 10) * box.scale,
                                  y: box.top + (20 * row + 10) * box.scale});
  const at = cell(5, 3);
  await page.mouse.click(at.x, at.y);
  await sleep(200);
  await page.mouse.wheel({deltaY: 100});
  await sleep(200);
  const from = cell(2, 5);
  const to = cell(4, 5);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, {steps: 8});
  await page.mouse.up();
  await sleep(300);
  const script = 'Enter\n+300 Down Down Down Enter\n+500 Right Right Right Right Down Down Space\n' +
                 '+200 a\n+200 Left Left Left Down Down Space Right Space Right Space\n';
  const native = new h.NativeGame(nativeBuild);
  const expected = native.run(script, 500);
  native.remove();
  await h.waitForScreen(page, expected, 'the editor after the mouse', 5000);
  await page.browserContext().close();
});

test('F4 in the editor and F9 in play are kept when the tab is closed; Kontynuuj continues after a reload', async () => {
  const native = new h.NativeGame(nativeBuild);
  const edit = 'Enter\n+300 Down Down Down Enter\n+500 Right Right Space Down a Space\n' +
               '+200 F4 "mojzest" Enter\n';
  const save = 'Enter\n+300 Enter\n+2500 Right Right Down\n+300 F9 "zapis1" Enter\n';
  const resume = 'Enter\n+300 Down Down Enter\n+300 "zapis1" Enter\n';
  const afterEdit = native.run(edit);
  const afterSave = native.run(save);
  const resumed = native.run(resume);

  const page = await replay('edit.txt', edit);
  await h.waitForScreen(page, afterEdit, 'after F4');
  await h.waitFor(page, () => document.getElementById('status').textContent.includes('zapisano DANE/mojzest.gra'),
                  'the status line says what F4 saved', 5000);
  const context = page.browserContext();
  await page.close();
  let next = await h.newPageIn(context);
  await replay('save.txt', save, {page: next});
  await h.waitForScreen(next, afterSave, 'after F9');
  await h.waitFor(next, () => document.getElementById('status').textContent.includes('zapisano DANE/zapis1.sav'),
                  'the status line says what F9 saved', 5000);
  await next.close();

  next = await h.newPageIn(context);
  await replay('resume.txt', resume, {page: next});
  for (const name of ['mojzest.gra', 'zapis1.sav']) {
    const kept = await h.pageFile(next, name);
    check(kept !== null, name + ' is gone after the tab was closed');
    check(kept.equals(native.file(name)), name + ' differs from the one the desktop program wrote');
  }
  await h.waitForScreen(next, resumed, 'Kontynuuj after a reload');
  native.remove();
  await context.close();
});

test('a cabin solved in the page is kept in the browser: after a reload F2 lists it as the desktop program does', async () => {
  const native = new h.NativeGame(nativeBuild);
  const progress = ['--progress', path.join(native.directory, 'progress.ini')];
  const solve = 'Enter\n+300 Enter\n+1641 Up\n+50 Right\n+50 Up\n+2500 Esc\n';
  const list = 'Enter\n+300 F2\n';
  native.run(solve, 3000, progress);
  const expected = native.run(list, 3000, progress);

  const page = await replay('solve.txt', solve);
  // Closed before the browser's storage holds the file, a tab loses it: wait for the record.
  await h.waitFor(page, () => new Promise((resolve) => {
    const request = indexedDB.open('/persist');
    request.onerror = () => resolve(false);
    request.onsuccess = () => {
      const read = request.result.transaction(['FILE_DATA']).objectStore('FILE_DATA')
                       .get('/persist/kajuta/progress.ini');
      read.onerror = () => resolve(false);
      read.onsuccess = () => {
        request.result.close();
        const record = read.result;
        resolve(!!record && new TextDecoder().decode(record.contents).includes('cabin 1 = keys 3'));
      };
    };
  }), 'the progress is stored', 20000);
  const context = page.browserContext();
  await page.close();
  const next = await h.newPageIn(context);
  await replay('list.txt', list, {page: next});
  await h.waitForScreen(next, expected, 'the cabin list after a reload');
  native.remove();
  await context.close();
});

test('the whole default level set plays in the page as on the desktop, from Start to KONIEC', async () => {
  const all = solutions();
  const start = 'Enter\n+100 Enter\n';
  const halfway = start + all.slice(0, 15).join('\n') + '\n+900 Right\n';
  const whole = start + all.join('\n') + '\n';
  check(fs.readFileSync(path.join(webBuild, 'solutions.txt'), 'utf8') === whole,
        'the page\'s example replay solutions.txt is not the default set\'s solutions');
  const native = new h.NativeGame(nativeBuild);
  const halfwayScreen = native.run(halfway, 2000);
  const koniec = native.run(whole, 5000);
  native.remove();

  const page = await replay('halfway.txt', halfway, {speed: 20});
  await h.waitForScreen(page, halfwayScreen, 'cabin 16', 30000);
  const started = Date.now();
  await replay('whole.txt', whole, {speed: 20, page});
  await h.waitForScreen(page, koniec, 'KONIEC', 60000);
  figures.push(['the whole default set (91 s of game time) at ?speed=20',
                ((Date.now() - started) / 1000).toFixed(1) + ' s']);
  await page.browserContext().close();
});

test('an uploaded level set is loaded by Odczytaj; a damaged one gets the game\'s own message', async () => {
  // The default set from its fifth cabin on, written by kajuta-tool.
  const native = new h.NativeGame(nativeBuild);
  const uploads = fs.mkdtempSync(path.join(site.root, 'uploads-'));
  const tool = path.join(nativeBuild, 'kajuta-tool');
  const text = spawnSync(tool, ['export', path.join(native.directory, 'DANE/morvi.gra')],
                         {encoding: 'utf8'}).stdout;
  fs.writeFileSync(path.join(uploads, 'set.txt'), text.slice(text.indexOf('cabin 5\n')));
  const good = path.join(uploads, 'Moj zestaw 12!.gra');
  check(spawnSync(tool, ['import', path.join(uploads, 'set.txt'), good]).status === 0,
        'kajuta-tool import failed');
  const damaged = path.join(uploads, 'zly.gra');
  fs.writeFileSync(damaged, native.file('morvi.gra').subarray(0, 40));
  fs.copyFileSync(good, path.join(native.directory, 'DANE', 'Mojzestaw1.gra'));
  fs.copyFileSync(damaged, path.join(native.directory, 'DANE', 'zly.gra'));
  const load = 'Enter\n+300 Down Enter\n+300 "mojzestaw1" Enter\n+500 Up Enter\n';
  const loadDamaged = 'Enter\n+300 Down Enter\n+300 "zly" Enter\n';
  const loaded = native.run(load);
  const refused = native.run(loadDamaged);
  const afterRefusal = native.run(loadDamaged + '+1000 Enter\n+500 Up Enter\n');

  const downloads = fs.mkdtempSync(path.join(site.root, 'downloads-'));
  const page = await h.newPageIn(await browser.createBrowserContext(
      {downloadBehavior: {policy: 'allow', downloadPath: downloads}}));
  await openGame(page);
  const input = await page.$('#upload');
  await input.uploadFile(good);
  await h.waitFor(page, () => document.getElementById('status').textContent.includes('Mojzestaw1.gra'),
                  'the upload is stored');
  await input.uploadFile(damaged);
  await h.waitFor(page, () => document.getElementById('status').textContent.includes('zly.gra'),
                  'the damaged upload is stored');
  check((await h.pageFile(page, 'Mojzestaw1.gra')).equals(native.file('Mojzestaw1.gra')),
        'the uploaded level set changed on the way');

  // The same name again: the page asks, and "no" leaves the file as it was.
  const sameName = path.join(uploads, 'ZLY.GRA');
  fs.copyFileSync(good, sameName);
  let question = null;
  page.once('dialog', (dialog) => {
    question = dialog.message();
    dialog.dismiss();
  });
  await input.uploadFile(sameName);
  for (let wait = 0; wait < 50 && question === null; ++wait) {
    await sleep(100);
  }
  await sleep(300);
  check(question !== null && question.includes('zly.gra'), 'no question before replacing zly.gra');
  check((await h.pageFile(page, 'zly.gra')).length === 40, 'zly.gra was replaced after "no"');

  await page.evaluate(() => document.getElementById('files').open = true);
  const listed = await page.$$eval('#file-list a', (links) => links.map((link) => link.textContent));
  for (const name of ['Mojzestaw1.gra', 'zly.gra', 'morvi.gra']) {
    check(listed.includes(name), 'the Files list lacks ' + name + ': ' + listed.join(', '));
  }
  await page.evaluate(() => [...document.querySelectorAll('#file-list a')]
                                .find((link) => link.textContent === 'Mojzestaw1.gra').click());
  const downloaded = path.join(downloads, 'Mojzestaw1.gra');
  for (let wait = 0; wait < 50 && !fs.existsSync(downloaded); ++wait) {
    await sleep(100);
  }
  check(fs.existsSync(downloaded) && fs.readFileSync(downloaded).equals(native.file('Mojzestaw1.gra')),
        'the downloaded level set is not the one in DANE');

  await replay('load.txt', load, {page});
  await h.waitForScreen(page, loaded, 'Odczytaj the uploaded level set');
  await replay('load-damaged.txt', loadDamaged, {page});
  await h.waitForScreen(page, refused, 'Odczytaj the damaged file');
  await replay('after-refusal.txt', loadDamaged + '+1000 Enter\n+500 Up Enter\n', {page});
  await h.waitForScreen(page, afterRefusal, 'Start after the refusal');
  native.remove();
  await page.browserContext().close();
});

test('Esc in the menu ends the game, and the page says so; a cabin in play idles lightly', async () => {
  const page = await replay('play.txt', 'Enter\n+300 Enter\n', {speed: 1});
  await sleep(3000);
  figures.push(['CPU of the page in cabin 1, nothing moving, over 10 s',
                (await cpuShare(page, 10000)).toFixed(2) + ' % of one core']);
  await page.keyboard.press('Escape');
  await sleep(500);
  await page.keyboard.press('Escape');
  await h.waitFor(page, () => Module.gameEnded === 0, 'the game ends with exit code 0');
  const status = await page.$eval('#stopped', (panel) => panel.textContent);
  check(status.includes('The game has ended'), 'the page says "' + status + '"');
  await page.browserContext().close();
});

test('a replay from another site or a missing one is refused with a message, and the game plays on', async () => {
  const page = await h.openPage(browser);
  for (const [replayAddress, message] of [['http://192.0.2.1/keys.txt', 'only from this site'],
                                          ['scripts/missing.txt', 'cannot be read: 404']]) {
    await openGame(page, '?replay=' + encodeURIComponent(replayAddress));
    const status = await page.$eval('#status', (line) => line.textContent);
    check(status.includes(message), replayAddress + ': the page says "' + status + '"');
    await page.keyboard.press('Enter');
    await h.waitForScreen(page, golden, 'the menu after a refused replay', 5000);
  }
  await page.browserContext().close();
});

filesTests.register(test, {browser, server, site, openGame, replay, nativeBuild});
deviceTests({test, browser, server, nativeBuild, figures});
englishTests({test, browser, server, site, nativeBuild});
offlineTests.register(test, {browser, server, site, openGame, replay, nativeBuild, figures, golden,
                             sourceDirectory});

function fileSizes() {
  let rawTotal = 0;
  let gzipTotal = 0;
  for (const file of ['kajuta.wasm', 'kajuta.js', 'kajuta.data']) {
    const bytes = fs.readFileSync(path.join(webBuild, file));
    const gzipped = zlib.gzipSync(bytes, {level: 9}).length;
    rawTotal += bytes.length;
    gzipTotal += gzipped;
    figures.push([file, (bytes.length / 1024).toFixed(1) + ' KiB, ' + (gzipped / 1024).toFixed(1) + ' KiB gzipped']);
  }
  figures.push(['all three', (rawTotal / 1024).toFixed(1) + ' KiB, ' + (gzipTotal / 1024).toFixed(1) + ' KiB gzipped']);
}

let failed = 0;
const only = process.env.KAJUTA_WEB_TESTS;
try {
  for (const {name, body} of tests) {
    if (only && !name.includes(only)) {
      continue;
    }
    const started = Date.now();
    try {
      await body();
      console.log('ok    ' + name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
    } catch (error) {
      ++failed;
      console.log('FAIL  ' + name + '\n      ' + error.message.replace(/\n/g, '\n      '));
    }
  }
} finally {
  await browser.close();
  h.stopServer(server);
  site.remove();
}
fileSizes();
console.log('\nFigures of the page:');
for (const [what, value] of figures) {
  console.log('  ' + what + ': ' + value);
}
console.log(failed === 0 ? '\nAll browser tests passed.' : '\n' + failed + ' browser test(s) failed.');
process.exit(failed === 0 ? 0 : 1);

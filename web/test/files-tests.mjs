// Browser tests of the game's files on the page: tabs side by side never lose a file, the
// Files list deletes and restores, and the page says why the game stopped.
import fs from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function check(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

// The paths IndexedDB holds for the page's origin.
export function storedPaths(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('/persist');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const keys = request.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => {
        request.result.close();
        resolve(keys.result);
      };
    };
  }));
}

export async function listedFiles(page) {
  await page.evaluate(() => {
    document.getElementById('files').open = true;
  });
  await sleep(100);
  return page.$$eval('#file-list a', (links) => links.map((link) => link.textContent));
}

// Answers the page's next question with yes or no; resolves to the question asked.
export function answerNextQuestion(page, yes) {
  return new Promise((resolve) => {
    page.once('dialog', async (dialog) => {
      const question = dialog.message();
      await (yes ? dialog.accept() : dialog.dismiss());
      resolve(question);
    });
  });
}

async function uploadBytes(page, folder, name, bytes) {
  const file = path.join(folder, name);
  fs.writeFileSync(file, bytes);
  const input = await page.$('#upload');
  await input.uploadFile(file);
  await h.waitFor(page, (stored) => document.getElementById('status').textContent.includes(stored),
                  'the upload of ' + name + ' is stored', 10000, name);
}

// Clicks the button `label` beside `name` in the Files list.
async function clickBesideFile(page, name, label) {
  await listedFiles(page);
  await page.evaluate((file, text) => {
    const item = [...document.querySelectorAll('#file-list li')]
                     .find((entry) => entry.querySelector('a').textContent === file);
    [...item.querySelectorAll('button')].find((button) => button.textContent === text).click();
  }, name, label);
}

export function register(test, {browser, server, site, openGame, replay, nativeBuild}) {
  test('two tabs of one browser saving in turn keep every file; other tabs see them at once', async () => {
    const context = await browser.createBrowserContext();
    const uploads = fs.mkdtempSync(path.join(site.root, 'tabs-'));
    const watcher = await h.newPageIn(context);
    await openGame(watcher);
    const tabs = [await h.newPageIn(context), await h.newPageIn(context)];
    for (const tab of tabs) {
      await openGame(tab);
      await tab.bringToFront();
      for (const key of ['Enter', 'Enter']) {
        await tab.keyboard.press(key);
        await sleep(400);
      }
    }
    // Each tab in turn: a game saved with F9, or a level set uploaded; ten files each.
    const written = new Map();
    for (let round = 0; round < 10; ++round) {
      for (const [index, tab] of tabs.entries()) {
        await tab.bringToFront();
        const stem = 'tab' + 'ab'[index] + round;
        let name;
        if (round % 2 === 0) {
          name = stem + '.sav';
          await tab.keyboard.press(round % 4 === 0 ? 'ArrowRight' : 'ArrowLeft');
          await tab.keyboard.press('F9');
          await sleep(150);
          await tab.keyboard.type(stem);
          await tab.keyboard.press('Enter');
          await h.waitFor(tab, (file) => !document.getElementById('status').textContent.includes('refused') &&
                                         FS.analyzePath('/persist/kajuta/DANE/' + file).exists,
                          'F9 writes ' + name, 10000, name);
        } else {
          name = stem + '.gra';
          await uploadBytes(tab, uploads, name, Buffer.from('level set of ' + stem + ' '.repeat(round)));
        }
        for (let wait = 0; !(await storedPaths(tab)).includes('/persist/kajuta/DANE/' + name); ++wait) {
          check(wait < 100, name + ' never reached IndexedDB');
          await sleep(50);
        }
        written.set(name, await h.pageFile(tab, name));
      }
    }
    check(written.size === 20, 'the tabs wrote ' + written.size + ' files');

    // The tab that only watched sees the last save at its next look into DANE: Kontynuuj.
    const native = new h.NativeGame(nativeBuild);
    fs.writeFileSync(path.join(native.directory, 'DANE', 'tabb8.sav'), written.get('tabb8.sav'));
    const resume = 'Enter\n+300 Down Down Enter\n+300 "tabb8" Enter\n';
    const resumed = native.run(resume);
    native.remove();
    await watcher.bringToFront();
    await replay('resume-other-tab.txt', resume, {page: watcher});
    await h.waitForScreen(watcher, resumed, 'Kontynuuj of a game saved in another tab');
    const watched = await listedFiles(watcher);
    for (const name of written.keys()) {
      check(watched.includes(name), 'the watching tab\'s Files list lacks ' + name);
    }

    for (const tab of [...tabs, watcher]) {
      await tab.close();
    }
    const fresh = await h.newPageIn(context);
    await openGame(fresh);
    const listed = await listedFiles(fresh);
    for (const [name, bytes] of written) {
      check(listed.includes(name), 'a fresh page does not list ' + name + ': ' + listed.join(', '));
      const kept = await h.pageFile(fresh, name);
      check(kept !== null && kept.equals(bytes), name + ' is not what its tab wrote');
    }
    await context.close();
  });

  test('the Files list deletes a file after asking; a damaged morvi.gra is explained and restored', async () => {
    const native = new h.NativeGame(nativeBuild);
    const uploads = fs.mkdtempSync(path.join(site.root, 'restore-'));
    const context = await browser.createBrowserContext();
    const page = await h.newPageIn(context);
    await openGame(page);

    const listed = await listedFiles(page);
    check(listed.includes('morvi.gra') && listed.includes('mistrz.gra'), 'the Files list: ' + listed);
    check(!listed.some((name) => name.endsWith('.dat')), 'the Files list shows ' + listed.join(', '));

    const ownSet = Buffer.from('a level set of the player');
    await uploadBytes(page, uploads, 'wlasny.gra', ownSet);
    await uploadBytes(page, uploads, 'usun.gra', Buffer.from('to be deleted'));
    // Delete: "no" keeps the file, "yes" removes it here and in IndexedDB.
    let question = answerNextQuestion(page, false);
    await clickBesideFile(page, 'usun.gra', 'Delete');
    check((await question).includes('usun.gra'), 'the delete question: ' + await question);
    check((await listedFiles(page)).includes('usun.gra'), 'usun.gra went after "no"');
    question = answerNextQuestion(page, true);
    await clickBesideFile(page, 'usun.gra', 'Delete');
    await question;
    await h.waitFor(page, () => !FS.analyzePath('/persist/kajuta/DANE/usun.gra').exists, 'the delete');
    await sleep(200);
    check(!(await listedFiles(page)).includes('usun.gra'), 'usun.gra is still listed');
    check(!(await storedPaths(page)).includes('/persist/kajuta/DANE/usun.gra'), 'usun.gra is still stored');

    // A damaged morvi.gra, uploaded over the game's own, stops the game at Start.
    question = answerNextQuestion(page, true);
    const input = await page.$('#upload');
    fs.writeFileSync(path.join(uploads, 'morvi.gra'), native.file('morvi.gra').subarray(0, 100));
    await input.uploadFile(path.join(uploads, 'morvi.gra'));
    await question;
    await h.waitFor(page, () => document.getElementById('status').textContent.includes('morvi.gra'),
                    'the damaged morvi.gra is stored');
    await page.reload();
    await h.waitFor(page, () => window.Module && Module.firstFrameMs !== null, 'the title after a reload');
    await page.keyboard.press('Enter');
    await sleep(400);
    await page.keyboard.press('Enter');
    await h.waitFor(page, () => Module.gameEnded !== undefined, 'the game stops');
    const stopped = await page.$eval('#stopped', (panel) => panel.innerText);
    check(/Runtime error 100\s*\nread past the end of DANE\/morvi\.gra/.test(stopped),
          'the page does not show the two lines of the fault: ' + stopped);
    check(!/reload the page to play again/i.test(stopped), 'the page advises a reload: ' + stopped);

    question = answerNextQuestion(page, true);
    await page.click('#stopped button');
    check((await question).includes('morvi.gra'), 'the restore question: ' + await question);
    await h.waitFor(page, () => document.getElementById('status').textContent.includes('back'),
                    'the restore is done');
    for (const name of ['morvi.gra', 'mistrz.gra', 'dane1.dat', 'dane2.dat']) {
      check((await h.pageFile(page, name)).equals(native.file(name)), name + ' is not the game\'s own');
    }
    check((await h.pageFile(page, 'wlasny.gra')).equals(ownSet), 'the restore touched wlasny.gra');

    const start = 'Enter\n+300 Enter\n+1500 Right\n';
    const started = native.run(start);
    await replay('start-after-restore.txt', start, {page});
    await h.waitForScreen(page, started, 'Start after the restore');
    native.remove();
    await context.close();
  });

  test('a refused address parameter is named on the page with what it takes', async () => {
    const page = await h.openPage(browser);
    const cases = [
      ['?speed=abc', 'speed', 'the speed must be a number above 0 and up to 10000'],
      ['?speed=0', 'speed', 'the speed must be a number above 0 and up to 10000'],
      ['?replay=index.html', 'replay', 'index.html:1: unknown key "<!DOCTYPE"'],
    ];
    for (const [parameters, name, reason] of cases) {
      await page.goto(server.url + 'index.html' + parameters);
      await h.waitFor(page, () => window.Module && Module.gameEnded !== undefined,
                      parameters + ': the game stops');
      const shown = await page.$eval('#stopped', (panel) => ({
        text: panel.innerText,
        link: panel.querySelector('a') && panel.querySelector('a').href,
      }));
      check(shown.text.includes(reason), parameters + ': the page says ' + shown.text);
      check(shown.text.includes('?' + name + '=') && shown.text.includes(name === 'speed' ? 'up to 10000'
                                                                           : 'key script'),
            parameters + ': the page does not say what ?' + name + ' takes: ' + shown.text);
      check(!/reload/i.test(shown.text), parameters + ': the page advises a reload: ' + shown.text);
      check(shown.link === server.url + 'index.html', parameters + ': the way on is ' + shown.link);
    }
    await page.browserContext().close();
  });
}

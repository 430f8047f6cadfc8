// English in the page: ?lang=en and the page's language choice give the desktop program's
// English screens, pixel for pixel.
import fs from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const sourceDirectory = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

function check(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

export function englishTests({test, browser, server, site, nativeBuild}) {
  test('in English (?lang=en) every screen is the desktop\'s English one, the goldens included', async () => {
    // Each case: a name, the keys, and the golden the desktop's English tests keep, if any.
    const cases = [
      ['menu', 'Enter\n', 'menu_en.png'],
      ['message', 'Enter\nDown Enter "nowhere" Enter\n', 'message_en.png'],
      ['menu key help', 'Enter\n+300 F1\n'],
      ['load prompt', 'Enter\n+300 Down Enter "mor"\n'],
      ['editor key help', 'Enter\n+300 Down Down Down Enter\n+500 F8\n'],
      ['editor', 'Enter\n+300 Down Down Down Enter\n+500 Right Space F4 "morvi" Enter\n'],
      ['play and its key help', 'Enter\n+300 Enter\n+2500 F1\n'],
      ['F9 prompt', 'Enter\n+300 Enter\n+2500 F9 "zapis"\n'],
    ];
    const goldens = fs.readdirSync(path.join(sourceDirectory, 'tests/golden'))
                        .filter((name) => name.endsWith('_en.png'));
    for (const golden of goldens) {
      check(cases.some((entry) => entry[2] === golden), golden + ' has no case here');
    }
    const native = new h.NativeGame(nativeBuild);
    const page = await h.openPage(browser);
    for (const [name, script, golden] of cases) {
      const expected = golden ? h.readPngFile(path.join(sourceDirectory, 'tests/golden', golden))
                              : native.run(script, 1500, ['--lang', 'en']);
      const address = site.addScript(name.replace(/\W+/g, '-') + '.txt', script);
      await page.goto(server.url + '?lang=en&speed=10&replay=' + address);
      await h.waitForScreen(page, expected, 'English: ' + name, 15000);
    }
    native.remove();
    await page.browserContext().close();
  });

  test('the page\'s language choice is remembered by the browser; ?lang= wins for one visit', async () => {
    const polish = h.readPngFile(path.join(sourceDirectory, 'tests/golden/menu.png'));
    const english = h.readPngFile(path.join(sourceDirectory, 'tests/golden/menu_en.png'));
    const page = await h.openPage(browser);
    const toMenu = async (parameters) => {
      await page.goto(server.url + parameters);
      await h.waitFor(page, () => window.Module && Module.firstFrameMs !== null, 'the title');
      await page.keyboard.press('Enter');
    };
    await toMenu('');
    await h.waitForScreen(page, polish, 'Polish at first', 5000);
    await Promise.all([page.waitForNavigation(), page.select('#language', 'en')]);
    await h.waitFor(page, () => window.Module && Module.firstFrameMs !== null, 'the title in English');
    await page.keyboard.press('Enter');
    await h.waitForScreen(page, english, 'English after the choice', 5000);
    await toMenu('');
    await h.waitForScreen(page, english, 'English on the next visit', 5000);
    check(await page.$eval('#language', (select) => select.value) === 'en', 'the choice shows Polish');
    await toMenu('?lang=pl');
    await h.waitForScreen(page, polish, '?lang=pl over the choice', 5000);
    await toMenu('');
    await h.waitForScreen(page, english, 'the choice again without ?lang', 5000);
    await page.browserContext().close();
  });
}

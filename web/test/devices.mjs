// The page on phones, tablets and desktops: the screen's place and scaling at every size,
// playing, saving and building by touch alone (Chromium's touch emulation), and a gamepad
// (a scripted navigator.getGamepads).
import * as h from './harness.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const Phone = {width: 390, height: 844, hasTouch: true, isMobile: true};

function check(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

// Where things are on the page, in CSS pixels.
async function boxes(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const rect = element.getBoundingClientRect();
      return {left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom,
              width: rect.width, height: rect.height};
    };
    const screen = document.getElementById('screen');
    const sharp = document.getElementById('sharp');
    const keys = [...document.querySelectorAll('#touch-keys button')]
                     .filter((button) => button.offsetParent !== null).map(box);
    return {viewport: {width: window.innerWidth, height: window.innerHeight},
            screen: box(screen), bar: box(document.getElementById('bar')), keys,
            rendering: getComputedStyle(screen).imageRendering,
            sharpShown: getComputedStyle(sharp).display !== 'none',
            sharpSize: [sharp.width, sharp.height], screenSize: [screen.width, screen.height]};
  });
}

function overlaps(a, b) {
  return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 &&
         b.top < a.bottom - 0.5;
}

function inside(box, viewport) {
  return box.left >= -0.5 && box.top >= -0.5 && box.right <= viewport.width + 0.5 &&
         box.bottom <= viewport.height + 0.5;
}

// The page point over the middle of screen pixel (x, y).
async function screenPoint(page, x, y) {
  const {screen} = await boxes(page);
  return {x: screen.left + (x + 0.5) * screen.width / 640,
          y: screen.top + (y + 0.5) * screen.height / 480};
}

async function tapScreen(page, x, y) {
  const point = await screenPoint(page, x, y);
  await page.touchscreen.tap(point.x, point.y);
}

// A tap on the touch key that types `name` (its browser key name).
async function tapKey(page, name) {
  const button = await page.$('#touch-keys button[data-key="' + name + '"]');
  check(button !== null, 'no touch key ' + name);
  const box = await button.boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// The middle of board cell (column, row) and of palette slot `slot`, on the screen.
const cell = (column, row) => [160 + 20 * column + 10, 20 * row + 10];
const slot = (index) => [70, 17 + 30 * index + 10];

export function deviceTests({test, browser, server, nativeBuild, figures}) {
  async function openGame(viewport, parameters = '') {
    const page = await h.openPage(browser, viewport);
    await page.goto(server.url + parameters);
    await h.waitFor(page, () => window.Module && Module.firstFrameMs !== null, 'the title is shown');
    return page;
  }

  // The page shows the desktop program's screen after `script`, holds the file it wrote
  // byte for byte, and closes.
  async function expectDesktopsScreenAndFile(page, script, file, what) {
    const native = new h.NativeGame(nativeBuild);
    await h.waitForScreen(page, native.run(script, 1000), what, 10000);
    const saved = await h.pageFile(page, file);
    check(saved !== null && saved.equals(native.file(file)),
          file + ' differs from the one the desktop program wrote');
    native.remove();
    await page.browserContext().close();
  }

  test('the screen fits every window, keeps 4:3 and leaves the touch keys beside or below it', async () => {
    // Each case: the viewport, whether fullscreen, and the screen's size when it must be one.
    const cases = [
      [{width: 320, height: 568, hasTouch: true, isMobile: true}],
      [Phone],
      [{width: 844, height: 390, hasTouch: true, isMobile: true}],
      [{width: 768, height: 1024, hasTouch: true, isMobile: true}],
      [{width: 1024, height: 768, hasTouch: true, isMobile: true}],
      [{width: 1000, height: 760}],
      [{width: 2000, height: 1400}],
      [{width: 1400, height: 1100}, false, [1280, 960]],
      [{width: 1366, height: 768}, true, [1024, 768]],
      [{width: 844, height: 390, hasTouch: true, isMobile: true}, true],
    ];
    for (const [viewport, full, size] of cases) {
      const what = viewport.width + ' x ' + viewport.height + (viewport.hasTouch ? ' (touch)' : '') +
                   (full ? ' in fullscreen' : '');
      const page = await openGame(viewport);
      await page.keyboard.press('Enter');
      if (full) {
        await page.click('#fullscreen');
        await h.waitFor(page, () => document.fullscreenElement !== null, what + ': fullscreen', 5000);
      }
      await sleep(300);
      const shown = await boxes(page);
      const {screen} = shown;
      figures.push(['the screen in ' + what, screen.width.toFixed(0) + ' x ' + screen.height.toFixed(0)]);
      check(inside(screen, shown.viewport), what + ': the screen reaches off the window: ' +
            JSON.stringify(screen));
      check(Math.abs(screen.width * 3 - screen.height * 4) <= 4,
            what + ': the screen is ' + screen.width + ' x ' + screen.height + ', not 4:3');
      check(screen.width >= Math.min(viewport.width, 640) * 0.6,
            what + ': the screen is only ' + screen.width + ' wide');
      if (size) {
        check(screen.width === size[0] && screen.height === size[1],
              what + ': the screen is ' + screen.width + ' x ' + screen.height);
      }
      check(viewport.hasTouch ? shown.keys.length === 16 : shown.keys.length === 0,
            what + ': ' + shown.keys.length + ' touch keys shown');
      for (const key of shown.keys) {
        check(inside(key, shown.viewport), what + ': a touch key off the window: ' + JSON.stringify(key));
        check(!overlaps(key, screen), what + ': a touch key over the screen: ' + JSON.stringify(key));
      }
      if (!full) {
        check(inside(shown.bar, shown.viewport), what + ': the page\'s bar is off the window');
      }
      // A whole scale is drawn pixel for pixel; any other sharp, from the largest whole
      // multiple that fits (under twice the size, the screen itself smoothed).
      const whole = Number.isInteger(screen.width / 640) && screen.width / 640 === screen.height / 480;
      const multiple = Math.floor(screen.width / 640);
      if (whole) {
        check(shown.rendering === 'pixelated' && !shown.sharpShown, what + ': a whole scale not drawn pixelated');
      } else if (multiple < 2) {
        check(shown.rendering === 'auto' && !shown.sharpShown,
              what + ': the screen is drawn ' + shown.rendering + ', not smoothly');
      } else {
        const [across, down] = [shown.sharpSize[0] / 640, shown.sharpSize[1] / 480];
        check(shown.sharpShown && across === multiple && down === Math.floor(screen.height / 480),
              what + ': the sharp stage is ' + shown.sharpSize.join(' x '));
        const same = await page.evaluate(() => {
          const screen = document.getElementById('screen').getContext('2d');
          const sharp = document.getElementById('sharp');
          const factor = sharp.width / 640;
          for (const [x, y] of [[30, 20], [200, 300], [639, 479], [10, 460]]) {
            const a = screen.getImageData(x, y, 1, 1).data;
            const b = sharp.getContext('2d').getImageData(x * factor, y * factor, 1, 1).data;
            if (a.join() !== b.join()) {
              return x + ', ' + y;
            }
          }
          return null;
        });
        check(same === null, what + ': the sharp stage differs from the screen at ' + same);
      }
      await page.browserContext().close();
    }
  });

  test('by taps alone on a phone: past the title, Start from the menu, cabin 1 solved', async () => {
    const native = new h.NativeGame(nativeBuild);
    const expected = native.run('Enter\n+300 Enter\n+1700 Up\n+300 Right\n+300 Up\n', 3000);
    native.remove();
    const page = await openGame(Phone);
    await tapScreen(page, 300, 100); // the title
    await sleep(300);
    await tapScreen(page, 60, 25); // "Start"
    await sleep(1700);
    for (const key of ['ArrowUp', 'ArrowRight', 'ArrowUp']) {
      await tapKey(page, key);
      await sleep(300);
    }
    await h.waitForScreen(page, expected, 'cabin 2 after taps', 10000);
    await page.browserContext().close();
  });

  test('a held touch arrow repeats as a held key does; F9 saves under a name typed on the device\'s keyboard', async () => {
    const page = await openGame(Phone);
    await tapScreen(page, 300, 100);
    await sleep(300);
    await tapScreen(page, 60, 25);
    await sleep(1700);
    // Held for 1.15 s: the press, then repeats at 0.5 s and every 0.1 s after: 8 steps
    // right, as far as the wall lets the figure go.
    const right = await (await page.$('#touch-keys button[data-key="ArrowRight"]')).boundingBox();
    await page.touchscreen.touchStart(right.x + right.width / 2, right.y + right.height / 2);
    await sleep(1150);
    await page.touchscreen.touchEnd();
    await sleep(300);
    await tapKey(page, 'F9');
    await h.waitFor(page, () => document.activeElement && document.activeElement.id === 'typing',
                    'the keyboard opens at the prompt', 5000);
    for (const character of 'dotyk1') {
      await page.keyboard.sendCharacter(character); // as a device's keyboard types
    }
    await page.keyboard.press('Backspace');
    await page.keyboard.sendCharacter('2');
    await page.keyboard.press('Enter');
    await h.waitFor(page, () => document.activeElement === null ||
                    document.activeElement.id !== 'typing', 'the keyboard closes after Enter', 5000);
    await expectDesktopsScreenAndFile(
        page, 'Enter\n+300 Enter\n+1700 ' + 'Right '.repeat(8) + '\n+300 F9 "dotyk2" Enter\n',
        'dotyk2.sav', 'after F9 by touch');
  });

  test('a cabin built by touch in the editor (drag paints, a tap picks, a long press erases) and saved with F4', async () => {
    const page = await openGame(Phone);
    await tapScreen(page, 300, 100);
    await sleep(300);
    await tapScreen(page, 60, 115); // "Edytor"
    await sleep(800);
    const point = async (xy) => screenPoint(page, xy[0], xy[1]);
    // A drag over three cells of row 5.
    let at = await point(cell(2, 5));
    await page.touchscreen.touchStart(at.x, at.y);
    for (const column of [2.5, 3, 3.5, 4]) {
      at = await point([160 + 20 * column + 10, 20 * 5 + 10]);
      await page.touchscreen.touchMove(at.x, at.y);
      await sleep(30);
    }
    await page.touchscreen.touchEnd();
    await sleep(200);
    await tapScreen(page, ...slot(5)); // two entries on
    await sleep(200);
    await tapScreen(page, ...cell(6, 2));
    await sleep(200);
    at = await point(cell(3, 5));
    await page.touchscreen.touchStart(at.x, at.y); // held: erases
    await sleep(800);
    await page.touchscreen.touchEnd();
    await sleep(300);
    await tapScreen(page, 450, 468); // "F4 - Nagraj Wszystko" in the legend
    await h.waitFor(page, () => document.activeElement && document.activeElement.id === 'typing',
                    'the keyboard opens at the F4 prompt', 5000);
    for (const character of 'palcem') {
      await page.keyboard.sendCharacter(character);
    }
    await page.keyboard.press('Enter');
    await sleep(500);

    const keys = 'Right Down Down Down Down Space Right Space Right Space a a ' +
                 'Right Right Up Up Up Space Left Left Left Down Down Down ' +
                 'a '.repeat(18) + 'Space ' + 'q '.repeat(18);
    await expectDesktopsScreenAndFile(
        page, 'Enter\n+300 Down Down Down Enter\n+800 ' + keys + '\n+300 F4 "palcem" Enter\n',
        'palcem.gra', 'the editor after building by touch');
  });

  test('a gamepad plugged in while the page runs: Start passes the title, the d-pad walks, LT+B opens F9', async () => {
    const page = await h.openPage(browser);
    // A pad of the Standard Gamepad layout that the test presses.
    await page.evaluateOnNewDocument(() => {
      const pad = {id: 'scripted pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                   axes: [0, 0, 0, 0],
                   buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
      window.scriptedPad = pad;
      window.padPlugged = false;
      navigator.getGamepads = () => [window.padPlugged ? pad : null];
      window.setPadButton = (index, value) => {
        pad.buttons[index] = {pressed: value > 0.5, touched: value > 0, value};
      };
      window.plugPad = (plugged) => {
        window.padPlugged = plugged;
        const event = new Event(plugged ? 'gamepadconnected' : 'gamepaddisconnected');
        event.gamepad = pad;
        window.dispatchEvent(event);
      };
    });
    await page.goto(server.url);
    await h.waitFor(page, () => window.Module && Module.firstFrameMs !== null, 'the title is shown');
    const button = async (index, heldMs = 80, value = 1) => {
      await page.evaluate((i, v) => window.setPadButton(i, v), index, value);
      await sleep(heldMs);
      await page.evaluate((i) => window.setPadButton(i, 0), index);
      await sleep(150);
    };
    const Start = 9, B = 1, LeftTrigger = 6, DPadRight = 15, DPadDown = 13;
    const stickUp = async (value) => {
      await page.evaluate((v) => window.scriptedPad.axes[1] = v, value);
      await sleep(150);
    };
    await button(Start); // not plugged in yet: nothing
    await sleep(300);
    await page.evaluate(() => window.plugPad(true));
    await button(Start);
    await sleep(300);
    await button(DPadDown);
    await stickUp(-0.9); // past half: up
    await stickUp(-0.3); // held above a quarter: still the same push
    await stickUp(0);
    await button(Start);
    await sleep(1700);
    await button(DPadRight, 1150); // held: repeats, as far as the wall
    await sleep(300);
    await page.evaluate((i) => window.setPadButton(i, 1), LeftTrigger);
    await button(B);
    await page.evaluate((i) => window.setPadButton(i, 0), LeftTrigger);
    const native = new h.NativeGame(nativeBuild);
    const expected = native.run('Enter\n+300 Down Up Enter\n+1700 ' + 'Right '.repeat(8) +
                                '\n+300 F9\n', 1000);
    native.remove();
    await h.waitForScreen(page, expected, 'the F9 prompt from the pad', 10000);
    // Pulled out: its buttons type nothing (B would type "n" at the prompt).
    await page.evaluate(() => window.plugPad(false));
    await button(B);
    await sleep(300);
    await h.waitForScreen(page, expected, 'the prompt after the pad was pulled out', 1000);
    await page.browserContext().close();
  });
}

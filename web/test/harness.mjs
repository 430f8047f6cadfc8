// What the browser tests share: the page served on 127.0.0.1, headless Chromium, reading the
// canvas, and runs of the desktop program for the screens to compare with.
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {PNG} from 'pngjs';

export const ChromiumPath = '/usr/bin/chromium';

// A site of its own for a test run: the built page (the files site-files.txt lists, and
// their compressed copies), linked or copied, and the key scripts the tests write.
export class Site {
  constructor(webBuild, {copy = false} = {}) {
    this.webBuild = path.resolve(webBuild);
    this.root = fs.mkdtempSync(path.join(os.tmpdir(), 'kajuta-web-'));
    this.files = fs.readFileSync(path.join(this.webBuild, 'site-files.txt'), 'utf8').split('\n')
                     .filter((file) => file !== '');
    for (const file of this.files.flatMap((listed) => [listed, listed + '.gz'])) {
      const built = path.join(this.webBuild, file);
      if (fs.existsSync(built)) {
        (copy ? fs.copyFileSync : fs.symlinkSync)(built, path.join(this.root, file));
      }
    }
    fs.mkdirSync(path.join(this.root, 'scripts'));
  }

  // Puts a key script on the site; returns its address relative to the page.
  addScript(name, text) {
    fs.writeFileSync(path.join(this.root, 'scripts', name), text);
    return 'scripts/' + name;
  }

  remove() {
    fs.rmSync(this.root, {recursive: true, force: true});
  }
}

// The server of make run-web (tools/serve_web.py) on a port the system picks; the port is
// read from what it prints.
export async function startServer(root) {
  const serveWeb = new URL('../../tools/serve_web.py', import.meta.url).pathname;
  const server = spawn('python3', ['-u', serveWeb, '--bind', '127.0.0.1', '--port', '0', root],
                       {stdio: ['ignore', 'pipe', 'pipe']});
  const port = await new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + output)), 10000);
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /port (\d+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.on('exit', (code) => reject(new Error('the server ended with ' + code + ': ' + output)));
  });
  server.stderr.resume();
  return {pid: server.pid, process: server, url: 'http://127.0.0.1:' + port + '/'};
}

export function stopServer(server) {
  try {
    process.kill(server.pid, 'SIGTERM');
  } catch (error) {
    // already gone
  }
}

export async function launchBrowser() {
  const args = ['--disable-gpu', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  return puppeteer.launch({executablePath: ChromiumPath, headless: true, args});
}

// A page of a fresh browser profile (its own IndexedDB), with the console collected.
export async function openPage(browser, viewport = {width: 1000, height: 760}) {
  return newPageIn(await browser.createBrowserContext(), viewport);
}

// Another page of the same profile.
export async function newPageIn(context, viewport = {width: 1000, height: 760}) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.messages = [];
  page.on('console', (message) => page.messages.push(message.text()));
  page.on('pageerror', (error) => page.messages.push('page error: ' + error.message));
  return page;
}

// The canvas at 1:1 as {width, height, rgba}.
export async function readCanvas(page) {
  const data = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 8192) {
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 8192));
    }
    return {width: canvas.width, height: canvas.height, bytes: btoa(text)};
  });
  return {width: data.width, height: data.height, rgba: Buffer.from(data.bytes, 'base64')};
}

export function readPngFile(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  return {width: png.width, height: png.height, rgba: png.data};
}

export function writePngFile(file, image) {
  const png = new PNG({width: image.width, height: image.height});
  image.rgba.copy(png.data);
  fs.writeFileSync(file, PNG.sync.write(png));
}

// The number of pixels that differ (every pixel when the sizes differ).
export function differingPixels(a, b) {
  if (a.width !== b.width || a.height !== b.height) {
    return Math.max(a.width * a.height, b.width * b.height);
  }
  let differing = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    if (a.rgba[i] !== b.rgba[i] || a.rgba[i + 1] !== b.rgba[i + 1] ||
        a.rgba[i + 2] !== b.rgba[i + 2]) {
      ++differing;
    }
  }
  return differing;
}

// Waits until the canvas shows `expected`; returns the last canvas read. Fails after
// `timeoutMs`, leaving the last canvas beside the expected picture for a look.
export async function waitForScreen(page, expected, what, timeoutMs = 20000) {
  const start = Date.now();
  let canvas = null;
  for (;;) {
    canvas = await readCanvas(page);
    if (differingPixels(canvas, expected) === 0) {
      if (process.env.KAJUTA_WEB_DUMP) {
        writePngFile(path.join(process.env.KAJUTA_WEB_DUMP, what.replace(/\W+/g, '-') + '.png'), canvas);
      }
      return canvas;
    }
    if (Date.now() - start > timeoutMs) {
      const file = path.join(os.tmpdir(), 'kajuta-web-' + what.replace(/\W+/g, '-') + '.png');
      if (canvas.width > 0) {
        writePngFile(file, canvas);
      }
      throw new Error(what + ': the canvas did not show the expected screen within ' + timeoutMs +
                      ' ms (' + differingPixels(canvas, expected) + ' pixels differ; the canvas is in ' +
                      file + ')\n' + page.messages.slice(-5).join('\n'));
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

export async function waitFor(page, condition, what, timeoutMs = 20000, argument = null) {
  try {
    await page.waitForFunction(condition, {timeout: timeoutMs, polling: 50}, argument);
  } catch (error) {
    throw new Error(what + ': ' + error.message + '\n' + page.messages.slice(-5).join('\n'));
  }
}

// A file of the game's DANE folder in the page, or null.
export async function pageFile(page, name) {
  const bytes = await page.evaluate((file) => {
    try {
      return Array.from(FS.readFile('/persist/kajuta/DANE/' + file));
    } catch (error) {
      return null;
    }
  }, name);
  return bytes === null ? null : Buffer.from(bytes);
}

// The desktop program, headless, in a game directory of its own.
export class NativeGame {
  constructor(nativeBuild) {
    this.program = path.join(nativeBuild, 'kajuta');
    this.directory = fs.mkdtempSync(path.join(os.tmpdir(), 'kajuta-native-'));
    fs.cpSync(path.join(nativeBuild, 'game'), this.directory, {recursive: true});
  }

  // Runs the key script, with further command-line options; returns the final screen.
  run(script, lingerMs = 3000, options = []) {
    const scriptFile = path.join(this.directory, 'keys.txt');
    const shot = path.join(this.directory, 'screen.png');
    fs.writeFileSync(scriptFile, script);
    const run = spawnSync(this.program, ['--headless', '--data', this.directory, '--replay', scriptFile,
                                         '--linger', String(lingerMs), '--screenshot', shot, ...options],
                          {encoding: 'utf8'});
    if (run.status !== 0) {
      throw new Error('the desktop program ended with ' + run.status + ': ' + run.stderr);
    }
    return readPngFile(shot);
  }

  file(name) {
    return fs.readFileSync(path.join(this.directory, 'DANE', name));
  }

  remove() {
    fs.rmSync(this.directory, {recursive: true, force: true});
  }
}

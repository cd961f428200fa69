// The web build in headless Chromium, for the browser test and the browser
// benchmark: the page's local server, the browser, and the game in a page,
// driven by the DevTools protocol's touch input.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// puppeteer-core lives in the build folder (scripts/test-web installs it there).
const modules = process.env.TEST_NODE_MODULES || 'node_modules';
const puppeteer = (await import(createRequire(path.resolve(modules, 'x.js')).resolve('puppeteer-core'))).default;
const here = path.dirname(fileURLToPath(import.meta.url));

// --- The page's server ------------------------------------------------------------------------

export function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '../../web/serve.py'), dir, '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.setEncoding('utf8');
    server.stdout.on('data', (text) => {
      const match = /serving (http:\/\/\S+)/.exec(text);
      if (match)
        resolve({ server, address: match[1] });
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
}

// --- The game in the page ---------------------------------------------------------------------

export class Game {
  // `viewport` is the page's size in CSS pixels; screenshots go to `outDir`.
  constructor(page, viewport, outDir) {
    this.page = page;
    this.viewport = viewport;
    this.outDir = outDir;
    this.scenes = [];
    this.requests = [];
    this.errors = [];
    this.frameTouches = new Set();
    this.offPage = new Set();
    page.on('console', (message) => {
      const text = message.text();
      if (process.env.GAME_LOG)
        console.log(`page: ${text}`);
      const scene = /^scene (\w+)/.exec(text);
      if (scene)
        this.scenes.push(scene[1]);
    });
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('request', (request) => this.requests.push(request.url()));
  }

  async open(url) {
    this.scenes = [];
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
    this.cdp = await this.page.createCDPSession();
  }

  gameTime() {
    return this.page.evaluate(() => Module._web_game_time());
  }

  // Waits until `seconds` of game time have passed (frames, not the wall clock:
  // a slow software renderer runs the same round). The game passes them as fast
  // as the page can compute them, in fixed steps, as a headless desktop run does.
  async wait(seconds) {
    this.frameTouches.clear();
    const until = (await this.gameTime()) + seconds;
    await this.page.evaluate((s) => Module._web_fast_forward(s), seconds);
    await this.page.waitForFunction((t) => Module._web_game_time() >= t, { polling: 'raf', timeout: 60000 },
      until);
  }

  async nextFrame() {
    this.frameTouches.clear();
    await this.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() =>
      requestAnimationFrame(resolve))));
  }

  async waitForScene(name, timeout = 30000) {
    const deadline = Date.now() + timeout;
    while (this.scenes[this.scenes.length - 1] !== name) {
      if (Date.now() > deadline)
        throw new Error(`no ${name} scene; scenes so far: ${this.scenes.join(' ')}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  pagePoint(x, y) {
    return this.page.evaluate((x, y) => ({
      x: Module._web_design_to_page(x, y, 0, devicePixelRatio),
      y: Module._web_design_to_page(x, y, 1, devicePixelRatio),
    }), x, y);
  }

  // One touch event. As in the desktop host's script player, events share a
  // frame until a finger would get a second one, which waits for the next
  // frame. A finger that would land outside the page (the scripts put spare
  // fingers off tall or wide screens) is never put down: no child can.
  async touch(type, id, x, y) {
    if (type === 'touchStart') {
      const point = await this.pagePoint(x, y);
      this.offPage.delete(id);
      if (point.x < 0 || point.y < 0 || point.x >= this.viewport.width || point.y >= this.viewport.height) {
        this.offPage.add(id);
        return;
      }
    }
    if (this.offPage.has(id))
      return;
    if (this.frameTouches.has(id))
      await this.nextFrame();
    this.frameTouches.add(id);
    const point = await this.pagePoint(x, y);
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: [{ x: point.x, y: point.y, id, radiusX: 4, radiusY: 4, force: 1 }],
    });
  }

  async shake(samples) {
    for (let i = 0; i < samples; i++) {
      await this.page.evaluate((x) => window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
        accelerationIncludingGravity: { x, y: 0, z: 9.80665 }, interval: 16,
      })), i % 2 ? -9.80665 : 9.80665);
      await this.nextFrame();
    }
  }

  async screenshot(name) {
    const file = path.join(this.outDir, `${name}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }

  // RGB of CSS-pixel points of the page as it shows now.
  async pixels(points) {
    const png = await this.page.screenshot({ encoding: 'base64' });
    return this.page.evaluate(async (png, points) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const scale = image.width / innerWidth;
      return points.map(([x, y]) => Array.from(context.getImageData(Math.round(x * scale),
        Math.round(y * scale), 1, 1).data.slice(0, 3)));
    }, png, points);
  }

  async designPixel(x, y) {
    const point = await this.pagePoint(x, y);
    return (await this.pixels([[point.x, point.y]]))[0];
  }

  // Plays a script of the desktop host's format with real touch events.
  async play(script) {
    for (const line of script.split('\n')) {
      const words = line.replace(/#.*/, '').trim().split(/\s+/).filter(Boolean);
      if (words.length === 0)
        continue;
      const [command, ...rest] = words;
      const n = rest.map(Number);
      switch (command) {
        case 'wait': await this.wait(n[0]); break;
        case 'tap':
          await this.touch('touchStart', 0, n[0], n[1]);
          await this.touch('touchEnd', 0, n[0], n[1]);
          await this.nextFrame();
          break;
        case 'down': await this.touch('touchStart', n[2] || 0, n[0], n[1]); break;
        case 'move': await this.touch('touchMove', n[2] || 0, n[0], n[1]); break;
        case 'up': await this.touch('touchEnd', n[2] || 0, n[0], n[1]); break;
        case 'drag': await this.drag(n[0], n[1], n[2], n[3], n[4]); break;
        case 'key':
          // The browser's back button: the history entry the page keeps for it.
          await this.page.evaluate(() => history.back());
          await this.wait(0.05);
          break;
        case 'shake': await this.shake(n[0]); break;
        case 'screenshot': await this.screenshot(rest[0]); break;
        case 'quit': return;
        default: throw new Error(`unknown script line: ${line}`);
      }
    }
  }

  async drag(x1, y1, x2, y2, seconds) {
    await this.touch('touchStart', 0, x1, y1);
    const start = await this.gameTime();
    for (;;) {
      const t = Math.min(1, ((await this.gameTime()) - start) / seconds);
      await this.touch('touchMove', 0, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
      if (t >= 1)
        break;
    }
    await this.touch('touchEnd', 0, x2, y2);
    await this.nextFrame();
  }

  savedFiles() {
    return this.page.evaluate(() => Module.FS.readdir('/data').filter((name) => !name.startsWith('.')));
  }

  // Resolves once every save the game wrote is stored in IndexedDB.
  async settleSaves() {
    await this.wait(0.2);
    await this.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));
  }
}

export const near = (rgb, [r, g, b], tolerance = 40) =>
  Math.abs(rgb[0] - r) <= tolerance && Math.abs(rgb[1] - g) <= tolerance && Math.abs(rgb[2] - b) <= tolerance;

// Headless Chromium with WebGL through its software renderer.
export function launchBrowser() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio',
      '--autoplay-policy=no-user-gesture-required'],
  });
}

// Milliseconds per frame of the decoration screen at 1080 x 1920 in headless
// Chromium (WebGL on its software renderer): plays the autoplay round by touch
// up to the decoration screen on a 540 x 960 page at a pixel ratio of 2, then
// times 300 frames. Reports the time between frames and the time the game's
// frame function takes inside each (the rest is the browser's compositing).
// Beside it, the desktop build headless at 1080 x 1920 plays the same script to
// the same screen, with and without 1800 more frames there; the difference is
// its time per frame. The screenshots both runs take go to a temporary folder,
// removed at the end.
//
//   TEST_NODE_MODULES=build-web/npm/node_modules node bench/web/decoration_frames.mjs \
//     build-web/site build/cupcake-kitchen
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { Game, launchBrowser, serve } from '../../tests/web/GamePage.mjs';

const siteDir = process.argv[2] || 'build-web/site';
const desktop = process.argv[3] || 'build/cupcake-kitchen';
const viewport = { width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const frames = 300;
// Every picture the round's script asks for lands here, never in the working tree.
const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'decoration-frames-shots-'));

const { server, address } = await serve(siteDir);
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const game = new Game(page, viewport, shots);
  await game.open(`${address}index.html?--trace&--mute`);
  await game.waitForScene('HomeLayer');
  const script = await page.evaluate(() => UTF8ToString(Module._web_autoplay_script(0)));
  const toDecoration = script.slice(0, script.indexOf('# decoration'));
  await game.play(toDecoration);
  await game.waitForScene('DecorationLayer');
  await game.wait(1);
  const result = await page.evaluate((count) => new Promise((resolve) => {
    let inside = 0;
    let started = 0;
    Module.preMainLoop = () => { started = performance.now(); };
    Module.postMainLoop = () => { inside += performance.now() - started; };
    const first = performance.now();
    let left = count;
    const next = () => {
      if (--left > 0)
        return requestAnimationFrame(next);
      resolve({ between: (performance.now() - first) / count, inside: inside / count });
    };
    requestAnimationFrame(next);
  }), frames);
  const canvas = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
  console.log(`decoration screen, ${canvas} canvas, ${frames} frames: ` +
    `${result.between.toFixed(2)} ms between frames, ${result.inside.toFixed(2)} ms in the game's frame`);
  console.log(`desktop, 1080x1920 offscreen: ${desktopFrame(toDecoration).toFixed(2)} ms per frame`);
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(shots, { recursive: true, force: true });
}

// The desktop build's milliseconds per frame on the decoration screen.
function desktopFrame(toDecoration) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'decoration-frames-'));
  const run = (extra) => {
    const script = path.join(folder, 'script.txt');
    fs.writeFileSync(script, `${toDecoration}wait 1\n${extra}quit\n`);
    const started = process.hrtime.bigint();
    execFileSync(desktop, ['--headless', '--mute', '--window', '1080x1920', '--flavor', '0',
      '--data-dir', path.join(folder, 'data'), '--screenshots', shots, '--script', script], { stdio: 'ignore' });
    return Number(process.hrtime.bigint() - started) / 1e6;
  };
  const without = run('');
  const extraFrames = 1800;
  const withFrames = run(`wait ${extraFrames / 60}\n`);
  fs.rmSync(folder, { recursive: true, force: true });
  return (withFrames - without) / extraFrames;
}

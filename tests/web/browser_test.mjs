// Plays the web build in headless Chromium by touch, as a child on a phone
// would: serves the built page on this machine, plays the front screens and a
// whole round to the share screen with the DevTools protocol's touch input
// (the desktop autoplay round, finger for finger), checks the scene trace and
// pixels of what it shows, then stops the server and reloads twice (the
// service worker serves the page offline), checking that the favorite it kept
// and the sound switch survived in the browser's storage, that a hidden
// page stops the game, and that a round left while mixing is offered again
// after a reload and goes on. Pages of their own then check that the address gives
// no option that plays or touches the saves, that the first tap asks for full
// screen, that the exit question's yes leaves a game that plays on, and that a
// phone turned sideways fills its new shape.
//
//   node browser_test.mjs SITE_DIR OUT_DIR    (screenshots go into OUT_DIR)
//
// Environment: CHROMIUM (default /usr/bin/chromium), FLAVOR (default 0),
// TEST_NODE_MODULES (the node_modules folder holding puppeteer-core).
import fs from 'node:fs';

import { Game, launchBrowser, near, serve } from './GamePage.mjs';

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: node browser_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

// A phone of 9:19.5: 360 x 780 CSS pixels at a device pixel ratio of 2 (the
// autoplay round reaches every button on this shape and on 2:3).
const viewport = { width: 360, height: 780, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const flavor = Number(process.env.FLAVOR || 0);
const started = Date.now();
let passed = 0;
let failed = 0;

function check(condition, what) {
  if (condition) {
    passed++;
  } else {
    failed++;
    console.error(`web: FAILED: ${what}`);
  }
}

// --- The offline store and framing (a step of its own) ---------------------------------------
// Older stores are dropped when the site's service worker takes over; five
// addresses of the page with different queries leave one store of the site's
// own files, each kept once; and the server forbids other sites to frame it.
async function checkOfflineStoreAndFraming(page, game, address) {
  const storeNames = () => page.evaluate(async () =>
    (await caches.keys()).filter((name) => name.startsWith('cupcake-kitchen')));
  // Stores as an older build left them, then a fresh start of the service worker.
  await page.evaluate(async () => {
    for (const name of ['cupcake-kitchen', 'cupcake-kitchen-0123456789abcdef'])
      await (await caches.open(name)).put('index.html?old', new Response('old'));
    await (await navigator.serviceWorker.ready).unregister();
  });
  const visits = ['index.html?visit=1', 'index.html?visit=2&x=y', '?visit=3', './#visit=4',
    'index.html?visit=5'];
  for (const visit of visits)
    await game.open(`${address}${visit}`);
  await page.evaluate(() => navigator.serviceWorker.ready);
  // The refreshes behind the answers are stored (network time, not game time).
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 1500)));
  const stores = await storeNames();
  check(stores.length === 1 && /^cupcake-kitchen-[0-9a-f]{16}$/.test(stores[0]),
    `the offline stores after five addresses: ${stores.join(' ')}`);
  const keys = stores.length === 1 ? await page.evaluate(async (name) =>
    (await (await caches.open(name)).keys()).map((request) => request.url), stores[0]) : [];
  check(keys.length === 10 && keys.every((url) => !url.includes('?')),
    `the offline store holds ${keys.length} entries: ${keys.join(' ')}`);

  const headers = await page.evaluate(async () => {
    const response = await fetch('index.html', { cache: 'no-store' });
    return [response.headers.get('content-security-policy'), response.headers.get('x-frame-options')];
  });
  check(headers[0] === "frame-ancestors 'none'" && headers[1] === 'DENY',
    `the page may be framed: ${headers}`);
}

// --- The address gives no option that plays or touches the saves ------------------------------

// Anyone can send a link: an address asking for a round of autoplay (which deletes a
// favorite) or another data folder is refused with a warning, and the game waits at home.
async function checkAddressOptions(page, url) {
  await page.setViewport(viewport);
  const game = new Game(page, viewport, outDir);
  const warnings = [];
  page.on('console', (message) => warnings.push(message.text()));
  await game.open(`${url}&--autoplay&--data-dir&%2Ftmp&--frames&100`);
  await game.waitForScene('HomeLayer');
  await game.wait(4);
  check(JSON.stringify(game.scenes) === JSON.stringify(['LoadingPage', 'HomeLayer']),
    `options from the address played by themselves: ${game.scenes.join(' ')}`);
  check(warnings.some((text) => /ignored: --autoplay --data-dir \/tmp --frames 100/.test(text)),
    'the refused options were not named in a warning');
  check(game.errors.length === 0, `page errors with refused options: ${game.errors.join('; ')}`);
  await page.close();
}

// --- Exit and full screen ----------------------------------------------------------------------

// The first tap asks for full screen (a grown-up who leaves it is not asked again); a page
// cannot close itself, so the exit question's yes goes back to the splash and the game
// plays on.
async function checkExitAndFullscreen(page, url, script) {
  await page.setViewport(viewport);
  const game = new Game(page, viewport, outDir);
  await game.open(url);
  await game.waitForScene('HomeLayer');
  await game.wait(2.5);  // the logo has landed

  await game.play('tap 320 620\nwait 0.3\n');
  const fullscreen = () => page.evaluate(() => document.fullscreenElement !== null);
  check(await fullscreen(), 'the first tap did not ask for full screen');
  await page.evaluate(() => document.exitFullscreen());
  await game.play('tap 320 620\nwait 0.3\n');
  check(!(await fullscreen()), 'full screen was asked for again after a grown-up left it');

  // The round's own yes to the question its back key asks on the first look at the
  // gallery (dialogs are centred: their answers are in one place on every screen).
  const yesTap = /screenshot favorites\nkey back\nwait [\d.]+\n(tap [\d.]+ [\d.]+)\n/.exec(script);
  check(yesTap !== null, 'the round has no yes to the gallery\'s back question');
  const yes = yesTap ? yesTap[1] : 'tap 411 406';
  game.scenes = [];
  await game.play(`key back\nwait 0.5\n${yes}\nwait 0.5\n`);
  await game.waitForScene('HomeLayer');
  check(JSON.stringify(game.scenes) === JSON.stringify(['LoadingPage', 'HomeLayer']),
    `after the exit question's yes the scenes were ${game.scenes.join(' ')}`);
  await game.wait(2.5);
  await game.play('tap 319 192\nwait 0.5\n');
  await game.waitForScene('FlavorPickLayer', 15000);
  check(game.errors.length === 0, `page errors after exit: ${game.errors.join('; ')}`);
  await page.close();
}

// --- A phone turned sideways ---------------------------------------------------------------------

// Turned after the page loaded, the game fills the new shape at once: the canvas takes
// the page's new size, nothing of it is black, and play still answers where it shows.
async function checkTurnedPhone(page, url) {
  await page.setViewport(viewport);
  const game = new Game(page, viewport, outDir);
  await game.open(url);
  await game.waitForScene('HomeLayer');
  await game.wait(1);
  const turned = { ...viewport, width: viewport.height, height: viewport.width };
  game.scenes = [];
  await page.setViewport(turned);
  game.viewport = turned;
  await game.waitForScene('HomeLayer');
  await game.wait(2.5);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height };
  });
  check(canvas.width === turned.width * 2 && canvas.height === turned.height * 2,
    `turned sideways, the canvas is ${canvas.width}x${canvas.height}`);
  const edges = await game.pixels([[4, turned.height / 2], [turned.width - 4, turned.height / 2],
    [turned.width / 2, 4], [turned.width / 2, turned.height - 4], [60, 60], [turned.width - 60, 60]]);
  check(edges.every((rgb) => rgb.some((c) => c > 40)), `turned sideways, black shows: ${JSON.stringify(edges)}`);
  await game.screenshot('turned-home');
  await game.play('tap 319 192\nwait 0.5\n');
  await game.waitForScene('FlavorPickLayer', 15000);
  check(game.errors.length === 0, `page errors after turning: ${game.errors.join('; ')}`);
  await page.close();
}

// --- The test ---------------------------------------------------------------------------------

const { server, address } = await serve(siteDir);
const browser = await launchBrowser();
let status = 1;
try {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const game = new Game(page, viewport, outDir);
  const url = `${address}index.html?--trace${process.env.GAME_LOG ? '&--log' : ''}`;

  const opened = Date.now();
  await game.open(url);
  await game.waitForScene('LoadingPage');
  console.log(`web: page load to the first frame ${Date.now() - opened} ms`);
  await game.waitForScene('HomeLayer');

  // The canvas fills the page at the device's pixel ratio.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, css: c.getBoundingClientRect().width,
      scroll: document.scrollingElement.scrollHeight };
  });
  check(canvas.width === viewport.width * 2 && canvas.height === viewport.height * 2,
    `the canvas is ${canvas.width}x${canvas.height}, not the page at 2 pixels a point`);
  check(canvas.scroll <= viewport.height, 'the page can scroll');

  // The whole round by touch, then the scenes it went through.
  const script = await page.evaluate((f) => UTF8ToString(Module._web_autoplay_script(f)), flavor);
  await game.play(script);
  const expected = (await page.evaluate(() => UTF8ToString(Module._web_autoplay_scenes())))
    .split('\n').filter((name) => name);
  check(JSON.stringify(game.scenes) === JSON.stringify(expected),
    `the scenes were ${game.scenes.join(' ')}`);

  // The gallery the round ends in is drawn: its middle is neither black nor one flat colour.
  const middle = await game.pixels([[180, 390], [180, 250], [100, 550]]);
  check(middle.some((rgb) => rgb.some((c) => c > 40)), 'the gallery is black');
  check(new Set(middle.map(String)).size > 1, 'the gallery is one flat colour');

  await game.settleSaves();
  const favorites = (await game.savedFiles()).filter((name) => /^favImage_\d+\.png$/.test(name));
  check(favorites.length >= 1, 'no favorite was saved');

  // Pages of their own, while the server still runs.
  await checkAddressOptions(await browser.newPage(), url);
  await checkExitAndFullscreen(await browser.newPage(), url, script);
  await checkTurnedPhone(await browser.newPage(), url);

  // Offline from here on: the service worker kept every file of the page.
  const kept = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const stores = (await caches.keys()).filter((name) => name.startsWith('cupcake-kitchen'));
    return stores.length === 1 ? (await (await caches.open(stores[0])).keys()).length : 0;
  });
  check(kept >= 10, `the service worker kept ${kept} files`);

  await checkOfflineStoreAndFraming(page, game, address);
  server.kill();
  await new Promise((resolve) => server.once('exit', resolve));

  // Reload: the favorite is still there; switch the sound off.
  await game.open(url);
  await game.waitForScene('HomeLayer');
  await game.wait(0.5);
  const afterReload = await game.savedFiles();
  check(favorites.every((name) => afterReload.includes(name)), `the saves after a reload: ${afterReload}`);
  const soundOn = await game.designPixel(67, 896);
  await game.play('tap 67 896\nwait 0.3\n');
  const soundOff = await game.designPixel(67, 896);
  check(!near(soundOn, soundOff, 20), `the sound switch did not change (${soundOn} / ${soundOff})`);
  await game.settleSaves();

  // Reload again: the switch shows off, and the gallery shows the cupcake.
  await game.open(url);
  await game.waitForScene('HomeLayer');
  await game.wait(0.5);
  const soundAfter = await game.designPixel(67, 896);
  check(near(soundAfter, soundOff, 20), `the sound switch came back as ${soundAfter}, not ${soundOff}`);
  await game.screenshot('home-after-reload');
  await game.play('tap 110 181\nwait 0.8\n');
  await game.waitForScene('FavLayer');
  await game.screenshot('favorites-after-reload');

  // A hidden page stops the game; shown again, it goes on.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  // Hidden, the page gets no more frames: the game goes to the background (its sound
  // paused) at once, not at the next frame.
  const pausedAtOnce = await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
    return Module._web_in_background();
  });
  check(pausedAtOnce === 1, 'the hidden page did not send the game to the background at once');
  await game.nextFrame();
  const hiddenAt = await game.gameTime();
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
  check(await game.gameTime() === hiddenAt, 'the game ran on while the page was hidden');
  await setHidden(false);
  check(await page.evaluate(() => Module._web_in_background()) === 0, 'shown again, the game stayed in the background');
  await game.wait(0.2);

  // A round in progress survives a reload: mixing is kept in the saved folder,
  // the home screen offers it after the reload, and its cupcake goes on mixing.
  await game.open(url);
  await game.waitForScene('HomeLayer');
  await game.wait(2.5);
  await game.play('tap 319 192\nwait 0.5\n');
  await game.waitForScene('FlavorPickLayer', 15000);
  const pick = /# the flavor shelves\n[\s\S]*?(?=# )/.exec(script);
  check(pick !== null, 'the round has no flavor pick');
  await game.play(pick[0]);
  await game.waitForScene('MixLayer');
  await game.settleSaves();
  check((await game.savedFiles()).includes('round.dat'), 'mixing left no round to continue');
  await game.open(url);
  await game.waitForScene('HomeLayer');
  await game.wait(2.5);
  await game.screenshot('home-round-kept');
  await game.play('tap 526 181\nwait 0.5\n');
  await game.waitForScene('MixLayer');

  // Only the page's own files were asked for.

  const foreign = game.requests.filter((url) => !url.startsWith(address) && !url.startsWith('data:'));
  check(foreign.length === 0, `requests elsewhere: ${foreign.join(' ')}`);
  check(game.errors.length === 0, `page errors: ${game.errors.join('; ')}`);
  status = failed === 0 ? 0 : 1;
} catch (error) {
  console.error(`web: FAILED: ${error.stack || error}`);
  failed++;
} finally {
  await browser.close();
  server.kill();
}
console.log(`web: the browser test took ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(status);

// The web build played in Debian's Chromium, served from this machine, the way a player meets it: the start
// screen, a level won by touch, progress across a reload, the levels that need a hidden page and a moving
// phone, sound after the first tap, a start without the network, and a phone held upright.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

const site = process.env.WOBBLIX_SITE;
// The test's pictures go beside the site; WOBBLIX_SCREENS=docs/screens (from the source folder) retakes the
// ones the documentation shows, so that an ordinary run leaves the checkout as it found it.
const screens = process.env.WOBBLIX_SCREENS
  ? path.resolve(process.env.WOBBLIX_SOURCE, process.env.WOBBLIX_SCREENS)
  : path.join(site, '..', 'screens');
const Design = { width: 1340, height: 640 };
const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.txt': 'text/plain; charset=utf-8',
};

// A plain static server on the loopback address; closing it is the network going away.
function serve(dir) {
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => {
      for (const socket of sockets) socket.destroy();
      server.close(done);
    }),
  })));
}

let browser;
let server;

before(async () => {
  fs.mkdirSync(screens, { recursive: true });
  server = await serve(site);
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist'],
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// A Chinese phone unless a test asks for another: the page follows the browser's language.
async function phone(options = {}) {
  return browser.newContext({ viewport: { ...Design }, hasTouch: true, locale: 'zh-CN', ...options });
}

async function open(context, query = '') {
  const page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') console.log('page:', message.text());
  });
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.wobblixState && wobblixState.scene !== '', null, { timeout: 60000 });
  return page;
}

const state = (page) => page.evaluate(() => ({
  scene: wobblixState.scene,
  dialogs: wobblixState.dialogs,
  coins: Module._wobblix_coins(),
  lastLevel: Module._wobblix_last_level(),
}));

// Design points have their origin at the bottom left; the page's at the top left.
const tap = (page, x, y) => page.touchscreen.tap(x, Design.height - y);

const waitForDialog = (page, kind, timeout = 15000) =>
  page.waitForFunction((k) => wobblixState.dialogs.some((d) => d.kind === k), kind, { timeout });

const shoot = (page, name) => page.screenshot({ path: path.join(screens, `web-${name}.png`) });

test('the start screen shows, drawn on the canvas', async () => {
  const context = await phone();
  const page = await open(context);
  assert.equal((await state(page)).scene, 'MainScene');
  await page.waitForTimeout(1500);
  const shot = await shoot(page, 'start');
  // The screenshot as the player sees it, read back through an image: a WebGL canvas keeps no pixels.
  const colours = await page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const probe = document.createElement('canvas');
    probe.width = 67;
    probe.height = 32;
    const context = probe.getContext('2d');
    context.drawImage(image, 0, 0, 67, 32);
    const pixels = context.getImageData(0, 0, 67, 32).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4) {
      seen.add(((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4));
    }
    return seen.size;
  }, shot.toString('base64'));
  assert.ok(colours > 20, `the canvas shows a picture, not a flat colour (${colours} colours)`);
  assert.equal(await page.isVisible('#loading'), false);
  await context.close();
});

test('an English browser reads the game in English', async () => {
  const context = await phone({ locale: 'en-GB' });
  const page = await open(context, '?level=1');
  await page.waitForTimeout(3500);
  await tap(page, 346, 384);
  await waitForDialog(page, 'win');
  assert.deepEqual((await state(page)).dialogs.at(-1), { kind: 'win', text: "Wow, impressive!\nThe computer's off!" });
  // The page's own words follow the same language.
  assert.equal(await page.textContent('#turn div'), 'Turn your phone sideways');
  await context.close();
});

test('level 1 is won by touch, and a reload right after the win keeps the level and the coins', async () => {
  const context = await phone();
  const page = await open(context, '?level=1');
  assert.equal((await state(page)).scene, 'GameSceneShutdownPC');
  // The introduction refuses touches; then the power button at the monitor's left switches it off.
  await page.waitForTimeout(3500);
  await tap(page, 346, 384);
  await waitForDialog(page, 'win');
  const won = await state(page);
  assert.deepEqual(won.dialogs.at(-1), { kind: 'win', text: '好厉害哦！\n电脑关了！' });
  assert.equal(won.lastLevel, 2);
  assert.equal(won.coins, 110);
  // No pause for the store: the page is opened again, on the start screen, as soon as the win is seen.
  await page.goto(server.url);
  await page.waitForFunction(() => window.wobblixState && wobblixState.scene !== '', null, { timeout: 60000 });
  const back = await state(page);
  assert.equal(back.scene, 'MainScene');
  assert.equal(back.lastLevel, 2);
  assert.equal(back.coins, 110);
  await page.waitForTimeout(1000);
  await shoot(page, 'after-reload');
  await tap(page, 670, 290);
  await page.waitForFunction(() => wobblixState.scene === 'LevelSelectorScene', null, { timeout: 10000 });
  await page.waitForTimeout(800);
  await shoot(page, 'levels-after-win');
  await context.close();
});

test('level 21 is won by leaving the page and coming back', async () => {
  const context = await phone();
  const page = await open(context, '?level=21');
  assert.equal((await state(page)).scene, 'GameScenePKWithKnife');
  await page.waitForTimeout(300);
  await tap(page, 1200, 300);
  await page.waitForTimeout(2800);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(200);
  await setHidden(false);
  await waitForDialog(page, 'win');
  assert.equal((await state(page)).dialogs.some((d) => d.kind === 'over'), false);
  await page.waitForTimeout(800);
  await shoot(page, 'level21-won');
  await context.close();
});

test('level 22 is won by moving the phone', async () => {
  const context = await phone();
  const page = await open(context, '?level=22');
  assert.equal((await state(page)).scene, 'GameSceneCarPassByRoadDifficult');
  // The browser gives m/s² with gravity as up: flat is z = +9.8, and a swing along x reads as -x.
  const motion = (x, y, z, times, gap) => page.evaluate(async ([mx, my, mz, n, ms]) => {
    for (let i = 0; i < n; i++) {
      window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
        accelerationIncludingGravity: { x: mx, y: my, z: mz }, interval: ms,
      }));
      await new Promise((done) => setTimeout(done, ms));
    }
  }, [x, y, z, times, gap]);
  await page.waitForTimeout(500);
  await motion(0, 0, 9.80665, 20, 50);
  for (let swing = 0; swing < 3; swing++) {
    await motion(-1.5 * 9.80665, 0, 0, 3, 40);
    await motion(0, 0, 9.80665, 6, 40);
  }
  await page.waitForTimeout(1000);
  await tap(page, 250, 236);
  await page.waitForTimeout(7500);
  await tap(page, 925, 236);
  await waitForDialog(page, 'win');
  await shoot(page, 'level22-won');
  await context.close();
});

test('a share pays 2 coins only when the browser shares; otherwise the picture is downloaded', async () => {
  const context = await phone();
  const page = await open(context, '?level=25');
  await page.waitForTimeout(500);
  await tap(page, 70, 50);
  await page.waitForTimeout(1000);
  const download = page.waitForEvent('download', { timeout: 10000 });
  await tap(page, 125, 235);
  assert.equal((await download).suggestedFilename(), 'share.png');
  await page.waitForTimeout(500);
  assert.equal((await state(page)).coins, 100);
  // A browser that shares files: the share sheet opens with the picture and reports it done.
  await page.evaluate(() => {
    navigator.canShare = (data) => data.files && data.files[0].type === 'image/png' && data.files[0].size > 1000;
    navigator.share = async () => {};
  });
  const shareOnce = async () => {
    await tap(page, 125, 235);
    await page.waitForTimeout(500);
  };
  await shareOnce();
  if (!(await page.evaluate(() => wobblixState.events.includes('shared')))) {
    // The panel folded away after the first share: fan it out again.
    await tap(page, 70, 50);
    await page.waitForTimeout(1000);
    await shareOnce();
  }
  await page.waitForFunction(() => Module._wobblix_coins() === 102, null, { timeout: 10000 });
  await context.close();
});

test('sound runs after the first tap', async () => {
  const context = await phone();
  const page = await open(context);
  await tap(page, 100, 100);
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
    Module.SDL2.audioContext.state === 'running', null, { timeout: 10000 });
  const start = await page.evaluate(() => Module.SDL2.audioContext.currentTime);
  await page.waitForTimeout(500);
  const later = await page.evaluate(() => Module.SDL2.audioContext.currentTime);
  assert.ok(later > start, 'the audio clock moves');
  await context.close();
});

test('portrait shows the turn-your-phone picture instead of the game', async () => {
  const context = await phone({ viewport: { width: 390, height: 844 } });
  const page = await open(context);
  assert.equal(await page.isVisible('#turn'), true);
  await shoot(page, 'portrait');
  await context.close();
});

// Last: it takes the network away.
test('after a first visit the game starts with the network gone', async () => {
  const context = await phone();
  const page = await open(context);
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active && navigator.serviceWorker.controller;
  }, null, { timeout: 30000, polling: 250 }).catch(async () => {
    await page.reload();
  });
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await server.close();
  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.wobblixState && wobblixState.scene === 'MainScene', null, { timeout: 60000 });
  await shoot(page, 'offline');
  await context.close();
  server = null;
});

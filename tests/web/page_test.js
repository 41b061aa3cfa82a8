// The page in Debian's headless Chromium, driven over the DevTools protocol: the consent screen
// drawn, a tap on "Yes" reaching the main menu, the save kept across a reload, a finger on the
// demo's joystick walking the player, two fingers walking and turning at once, a tap on a world
// object, the probe, landscape, and the pause of a hidden page. Usage: node page_test.js PAGE_DIR [SCREENSHOT_DIR]
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const pageDir = path.resolve(process.argv[2] || 'build/web');
const shotDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream'};

function fail(message) {
  console.error('FAIL: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

// A server on another origin that answers every request, allowing the page's origin or not.
function answer(cors) {
  const server = http.createServer((req, res) => {
    res.writeHead(204, cors ? {'Access-Control-Allow-Origin': '*'} : {});
    res.end();
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function serve() {
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^[/\\]+/, '');
    const file = path.join(pageDir, name || 'index.html');
    if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function state(page) {
  return page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun && Module._cw_state_json)
                               ? JSON.parse(UTF8ToString(Module._cw_state_json())) : null);
}

async function waitFor(page, what, test, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await state(page);
    if (last && test(last)) return last;
    await new Promise(r => setTimeout(r, 100));
  }
  fail(`${what} did not happen within ${seconds} s; the game's state was ${JSON.stringify(last)}`);
}

function itemWithText(s, text) {
  const item = s.ui.find(i => i.text === text);
  if (!item) fail(`no "${text}" on screen; texts: ${s.ui.filter(i => i.text).map(i => i.text).join(' | ')}`);
  return item;
}

// How many distinct colours a screenshot has, counted in a blank page's 2D canvas.
async function colours(browser, png) {
  const page = await browser.newPage();
  const count = await page.evaluate(async data => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, png.toString('base64'));
  await page.close();
  return count;
}

// The direction a look vector faces on the ground, in degrees, and the difference of two.
const yaw = v => Math.atan2(v[0], v[2]) * 180 / Math.PI;
const angleBetween = (a, b) => ((a - b + 540) % 360) - 180;

async function screenPoint(page, name) {
  return page.evaluate(n => JSON.parse(UTF8ToString(Module.ccall('cw_screen_point', 'number', ['string'], [n]))), name);
}

async function shot(browser, page, name, size = '390x844') {
  const png = Buffer.from(await page.screenshot({type: 'png'}));
  const n = await colours(browser, png);
  if (n < 8) fail(`the ${name} screenshot is blank (${n} colours)`);
  if (shotDir) {
    fs.mkdirSync(shotDir, {recursive: true});
    fs.writeFileSync(path.join(shotDir, `web-${name}-${size}.png`), png);
  }
  console.log(`screenshot of the ${name} at ${size}: ${n} colours`);
}

async function main() {
  const server = await serve();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'creakwood-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses its sandbox to root
  const browser = await puppeteer.launch({executablePath: chromium, headless: 'new', args, userDataDir: profile});
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    // The browser's own notes on a request it refused or hid (the probe's) are not the page's errors.
    page.on('console', m => {
      const text = m.text();
      if (m.type() === 'error' && !text.startsWith('Failed to load resource') && !text.includes('blocked by CORS policy'))
        errors.push(text);
    });
    // A phone in portrait: 390 x 844 CSS pixels at three device pixels each, touch only.
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true});

    const started = Date.now();
    await page.goto(`${origin}/index.html`);
    let s = await waitFor(page, 'the consent screen', s => s.scene === 'Policy' && s.ui.some(i => i.text === 'Yes, personalise'));
    console.log(`consent screen after ${((Date.now() - started) / 1000).toFixed(2)} s`);
    await new Promise(r => setTimeout(r, 500));
    await shot(browser, page, 'consent');

    const yes = itemWithText(s, 'Yes, personalise');
    await page.touchscreen.tap(yes.x + yes.w / 2, yes.y + yes.h / 2);
    s = await waitFor(page, 'the main menu after a tap on "Yes"', s => s.scene === 'main');
    console.log('a tap on "Yes" opened the main menu');
    await new Promise(r => setTimeout(r, 500));
    await shot(browser, page, 'main-menu');
    await page.waitForFunction(() => Module.cwIdle() && Module.cwFlushes > 0, {timeout: 10000});
    const files = await page.evaluate(() => Module.cwDataFiles());
    const saveName = files.find(f => f.includes('save.txt'));
    if (!saveName) fail(`no save written into the data folder: ${files.join(', ')}`);
    const saved = await page.evaluate(n => Module.cwReadData(n), saveName);

    await page.reload();
    await waitFor(page, 'the page after a reload', s => !!s.scene);
    const kept = await page.evaluate(n => Module.cwDataFiles().includes(n) ? Module.cwReadData(n) : null, saveName);
    if (kept !== saved) fail(`${saveName} was not kept across the reload: ${kept}`);
    console.log(`${saveName} kept across the reload`);

    // The demo: a finger held on the joystick, pushed up, walks the player forwards.
    await page.goto(`${origin}/index.html?scene=demo`);
    s = await waitFor(page, 'the demo with its player', s => s.scene === 'demo' && s.player && s.time > 0.5);
    const stick = s.ui.find(i => i.object === 'Fixed Joystick');
    if (!stick) fail('the demo shows no joystick');
    const from = s.player;
    const cx = stick.x + stick.w / 2, cy = stick.y + stick.h / 2;
    const cdp = await page.target().createCDPSession();
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    await touch('touchStart', [{x: cx, y: cy, id: 1}]);
    for (let k = 1; k <= 5; ++k) await touch('touchMove', [{x: cx, y: cy - stick.h * 0.08 * k, id: 1}]);
    await new Promise(r => setTimeout(r, 1500));
    s = await state(page);
    await touch('touchEnd', []);
    const moved = Math.hypot(s.player[0] - from[0], s.player[2] - from[2]);
    if (!(moved > 0.5)) fail(`the player did not walk: from ${from} to ${s.player}`);
    console.log(`the joystick walked the player ${moved.toFixed(2)} m`);

    // Two fingers at once: one holds the joystick forwards while the other drags the look field
    // sideways; the player walks and turns in the same moments. At one device pixel per CSS pixel,
    // since SwiftShader draws a world at three (above) several times slower.
    const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
    await page.setViewport({...phone, deviceScaleFactor: 1});
    await page.goto(`${origin}/index.html?scene=demo`);
    s = await waitFor(page, 'the demo again', s => s.scene === 'demo' && s.player && s.look && s.time > 0.5);
    const field = s.ui.find(i => i.object === 'TouchField');
    if (!field) fail('the demo shows no look field');
    const start = {player: s.player, yaw: yaw(s.look)};
    const lx = field.x + field.w * 0.5, ly = field.y + field.h * 0.5;
    await touch('touchStart', [{x: cx, y: cy, id: 1}]);
    await touch('touchStart', [{x: cx, y: cy, id: 1}, {x: lx, y: ly, id: 2}]);
    for (let k = 1; k <= 20; ++k) {
      await touch('touchMove', [{x: cx, y: cy - stick.h * 0.4, id: 1}, {x: lx + 4 * k, y: ly, id: 2}]);
      await new Promise(r => setTimeout(r, 50));
    }
    s = await state(page);
    await touch('touchEnd', []);
    const walked = Math.hypot(s.player[0] - start.player[0], s.player[2] - start.player[2]);
    const turned = Math.abs(angleBetween(yaw(s.look), start.yaw));
    if (!(walked > 0.5) || !(turned > 5))
      fail(`two fingers: walked ${walked.toFixed(2)} m and turned ${turned.toFixed(1)} degrees (both were to happen)`);
    console.log(`two fingers at once: walked ${walked.toFixed(2)} m and turned ${turned.toFixed(1)} degrees`);

    // A tap on a world object: the look finger turns the player towards the cabinet behind him,
    // and a tap on it, within reach, hides him inside.
    await page.setViewport(phone);
    await page.goto(`${origin}/index.html?scene=demo`);
    s = await waitFor(page, 'the demo once more', s => s.scene === 'demo' && s.look && s.time > 0.5);
    const onScreen = p => p.ahead && Math.abs(p.x - s.canvas[0] / 2) < s.canvas[0] * 0.25;
    let target = await screenPoint(page, 'Cabinet');
    const right = field.x + field.w - 2;  // from the field's right edge, leftwards across the screen
    await touch('touchStart', [{x: right, y: ly, id: 1}]);
    for (let k = 1; k <= 75 && !onScreen(target); ++k) {  // a slow drag, a few degrees a step
      await touch('touchMove', [{x: right - 5 * k, y: ly, id: 1}]);
      await new Promise(r => setTimeout(r, 40));
      target = await screenPoint(page, 'Cabinet');
    }
    await touch('touchEnd', []);
    if (!onScreen(target)) fail(`the look field never turned the cabinet into view: ${JSON.stringify(target)}`);
    await new Promise(r => setTimeout(r, 300));
    target = await screenPoint(page, 'Cabinet');
    await touch('touchStart', [{x: target.x, y: target.y, id: 1}]);
    await new Promise(r => setTimeout(r, 60));
    await touch('touchEnd', []);
    s = await waitFor(page, 'the hiding after a tap on the cabinet', s => s.globals.PlayerHide === 1, 5);
    console.log(`a tap on the cabinet at (${target.x.toFixed(0)}, ${target.y.toFixed(0)}) hid the player`);

    if (shotDir) {  // chapter 1 for the docs
      await page.goto(`${origin}/index.html?scene=game`);
      await waitFor(page, 'chapter 1', s => s.scene === 'game' && s.time > 4, 60);
      await shot(browser, page, 'chapter1');
    }

    // The probe: an answer counts only when the browser lets the page read it (CORS); the icon
    // that waits for it leaves the menu otherwise, as it does when nobody answers.
    for (const [what, cors, stays] of [['an answer allowing the page', true, true], ['an answer not allowing it', false, false]]) {
      const other = await answer(cors);
      await page.goto(`${origin}/index.html?scene=main&probe=http://127.0.0.1:${other.address().port}/probe`);
      await waitFor(page, 'the main menu', s => s.scene === 'main' && s.time > 1.5);
      const shown = (await state(page)).ui.some(i => i.object === 'IcoPresent');
      other.close();
      if (shown !== stays) fail(`after ${what} the probe's icon is ${shown ? 'shown' : 'gone'}`);
      console.log(`after ${what} the probe's icon is ${shown ? 'shown' : 'gone'}`);
    }

    // A phone on its side: the consent screen's texts within the 844 x 390 canvas, and a tap on
    // "Yes" still landing on it.
    await page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    await page.goto(`${origin}/index.html?scene=Policy`);
    s = await waitFor(page, 'the consent screen in landscape', s => s.scene === 'Policy' && s.canvas[0] > s.canvas[1] &&
                                                                  s.ui.some(i => i.text === 'Yes, personalise'));
    const outside = s.ui.filter(i => i.text && (i.x < 0 || i.y < 0 || i.x + i.w > s.canvas[0] + 0.5 || i.y + i.h > s.canvas[1] + 0.5));
    if (outside.length) fail(`in landscape these texts leave the screen: ${JSON.stringify(outside)}`);
    await shot(browser, page, 'consent', '844x390');
    const yesWide = itemWithText(s, 'Yes, personalise');
    await page.touchscreen.tap(yesWide.x + yesWide.w / 2, yesWide.y + yesWide.h / 2);
    await waitFor(page, 'the main menu after a tap in landscape', s => s.scene === 'main');
    console.log(`landscape ${s.canvas[0]} x ${s.canvas[1]}: ${s.ui.filter(i => i.text).length} texts within the screen, a tap on "Yes" opened the main menu`);

    // A background page pauses the game as a window without focus does.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitFor(page, 'the pause when the page is hidden', s => s.paused, 5);
    console.log('a hidden page pauses the game');
    if (errors.length) fail('the page reported errors: ' + errors.join(' | '));
    console.log('PASS');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch(e => {
  if (!process.exitCode) console.error(e);
  process.exitCode = 1;
});

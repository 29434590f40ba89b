// The browser build played in headless Chromium on a phone-sized page (390 x 844, touch):
// the page loads, the loading scene answers touches on its consent and sign-in buttons, level 1
// comes in, a touch on a fruit group bursts it, the canvas shows a picture, a used prop stays
// used after a reload (the saved data lived through it in IndexedDB), the phone turned sideways
// (844 x 390 at 3x) and back re-lays the level at the full resolution with touches landing where
// things are shown, a second tab held sideways (915 x 412) shows its consent popup whole, and the
// console holds no error. Screenshots of the loading scene and of play go to build/web/shots.
//   node web/test/browser_test.cjs SITE_DIR     (NODE_PATH must hold puppeteer-core)
// A browser that cannot start skips the test with a message and exit code 0.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const site = path.resolve(process.argv[2] || 'build/web/site');
const shots = path.resolve(site, '..', 'shots');
const chromium = process.env.JJ_CHROMIUM || '/usr/bin/chromium';
const kinds = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.css': 'text/css', '.svg': 'image/svg+xml'};

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) passed++; else failed++;
  console.log(`web: ${ok ? 'ok  ' : 'FAIL'} ${what}`);
  return ok;
}

// A static server on a free loopback port, as any web server would serve the folder.
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const rel = path.normalize(decodeURIComponent(url.pathname)).replace(/^([/\\])+/, '');
    const file = path.join(site, rel === '' ? 'index.html' : rel);
    if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': kinds[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function probe(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module.calledRun || !Module._jj_probe) return null;
    return JSON.parse(Module.UTF8ToString(Module._jj_probe()));
  });
}

// Polls the game's state until test(state) holds; the last state, or null after the timeout.
async function waitFor(page, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let state = null;
  while (Date.now() < until) {
    state = await probe(page).catch(() => null);
    if (state && test(state)) return state;
    await sleep(100);
  }
  return null;
}

// A touch at a point given as fractions of the canvas, from its top-left corner.
async function touch(page, at) {
  const box = await (await page.$('#canvas')).boundingBox();
  await page.touchscreen.tap(box.x + at[0] * box.width, box.y + at[1] * box.height);
}

// Through the loading scene into the game: consent, sign-in, then level 1.
async function enterGame(page, label, shotFile) {
  let loading = await waitFor(page, (s) => s.scene === 'UILoading' && s.agree && s.frames > 2, 60);
  if (!check(loading, `${label}: the loading scene shows its consent popup`)) return null;
  // The popup's opening motion moves its buttons: their places are read once it is over.
  await sleep(800);
  loading = await probe(page);
  if (shotFile) await page.screenshot({path: shotFile});
  const audioState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none');
  // Headless Chromium lets pages play without a gesture; a suspended context stands for a phone's.
  await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.suspend());
  const audioBefore = await audioState();
  if (label === 'first visit') {
    // "《用户协议》" opens the game's own page in a new tab.
    const tab = new Promise((resolve) => page.browser().once('targetcreated', (t) => resolve(t.url())));
    await touch(page, loading.agreement);
    const opened = await Promise.race([tab, sleep(10000).then(() => '')]);
    check(/\/docs\/user-agreement\.html$/.test(opened), `a touch on "《用户协议》" opens ${opened || 'no tab'}`);
    await page.bringToFront();
  }
  await touch(page, loading.agree);
  const signIn = await waitFor(page, (s) => s.scene === 'UILoading' && !s.agree && s.signIn, 20);
  const audioAfter = await audioState();
  check(audioBefore === 'suspended' && audioAfter === 'running', `${label}: audio waits for the first touch (${audioBefore} -> ${audioAfter})`);
  if (!check(signIn, `${label}: a touch on "同意" closes the popup and shows the sign-in button`)) return null;
  await touch(page, signIn.signIn);
  const game = await waitFor(page, (s) => s.scene === 'UIGame' && s.group && s.props, 30);
  check(game && game.level === 1, `${label}: a touch on "登录游戏" leads to level 1`);
  return game;
}

// How much picture a PNG holds: the share of pixels off the most common colour and the number
// of distinct colours, counted by the page itself.
async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < px.length; i += 4) {
      const key = (px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const top = Math.max(...counts.values());
    return {width: c.width, height: c.height, colours: counts.size, offMain: 1 - top / (px.length / 4)};
  }, png.toString('base64'));
}

// The phone turned while a level is on screen: the canvas follows at the new size and pixel ratio,
// the scene is laid out again with the HUD whole, and touches land where things are shown (the
// level list button opens its popup, whose close button closes it; "Next" on a passed level's
// popup; a fruit group bursts). Then back to portrait.
async function playSideways(page) {
  const portrait = await probe(page);
  // A notched phone's safe area (its insets turn with it), where the browser can show one.
  const cdp = await page.createCDPSession();
  const notch = async (left, top, right, bottom) => cdp.send('Emulation.setSafeAreaInsetsOverride',
    {insets: {left, top, right, bottom}}).then(() => [left, top, right, bottom], () => [0, 0, 0, 0]);
  let inset = await notch(47, 0, 47, 21);
  if (inset[0] === 0) console.log('web: this Chromium cannot show a safe area; the notch is left out');
  // Turned while the board stands still (the game then skips frames): the picture must follow at once.
  let still = false;
  for (let i = 0; i < 10 && !still; i++) {
    const a = (await probe(page)).frames;
    await sleep(1000);
    still = (await probe(page)).frames - a <= 3;
  }
  console.log(`web: the phone turns while the game ${still ? 'stands still' : 'is still drawing every frame'}`);
  await page.setViewport(phoneView(844, 390, 3));
  let s = await fillsPage(page, 'turned sideways', 844, 390, 3, inset);
  if (!s) return;
  const hud = [s.settings, s.levels, ...Object.values(s.props).map((p) => p.at)];
  check(onCanvas(hud) && s.settings[1] < 0.25 && s.levels[1] < 0.25 && hud.slice(2).every((p) => p[1] > 0.75) &&
    JSON.stringify(s.props) !== JSON.stringify(portrait.props),
  `sideways the HUD is laid out again and whole (settings at ${s.settings}, level list at ${s.levels}, props at ${hud.slice(2).map((p) => p.map((v) => v.toFixed(2))).join(' ')})`);
  const stats = await pictureStats(page, await (await page.$('#canvas')).screenshot({type: 'png'}));
  check(stats.width === (844 - inset[0] - inset[2]) * 3 && stats.colours > 200 && stats.offMain > 0.3,
    `sideways the canvas holds a picture at once (${stats.width}x${stats.height}, ${stats.colours} colours)`);
  await page.screenshot({path: path.join(shots, 'play-landscape.png')});

  // The burst before the turn may finish level 1 (its juice still flying): the level passed
  // popup is then answered sideways. Play goes on once the task tip is gone and the score rests.
  let passed = null, rest = 0, score = -1;
  for (const until = Date.now() + 40000; Date.now() < until && rest < 3;) {
    await sleep(500);
    s = await probe(page);
    if (s.next && !passed) {
      await sleep(1500);  // the popup's opening motion and its counting
      s = await probe(page);
      await page.screenshot({path: path.join(shots, 'passed-landscape.png')});
      passed = {level: s.level, at: s.next};
      for (let k = 0; k < 5 && s.level === passed.level; k++) {
        if (s.next) await touch(page, s.next);
        s = await waitFor(page, (u) => u.level === passed.level + 1, 3) || await probe(page);
      }
      check(onCanvas([passed.at]) && s.level === passed.level + 1,
        `sideways a touch on "Next" (at ${passed.at}) starts level ${passed.level + 1} (found ${s.level})`);
    }
    rest = !s.taskTip && !s.tasksDone && !s.next && s.levels && s.score === score ? rest + 1 : 0;
    score = s.score;
  }
  // The level list is the tallest popup: sideways it must still be whole.
  await touch(page, s.levels);
  let open = await waitFor(page, (t) => t.close, 5);
  await sleep(800);  // the popup's opening motion
  open = open && await probe(page);
  if (check(open && onCanvas([open.close]), `sideways a touch on the level list button opens its popup (close at ${open && open.close})`)) {
    await page.screenshot({path: path.join(shots, 'levels-landscape.png')});
    await touch(page, open.close);
    check(await waitFor(page, (t) => !t.close, 5), 'sideways a touch on the popup\'s close button closes it');
  }
  let burst = null;
  const before = (await probe(page)).score;
  for (let i = 0; i < 10 && !burst; i++) {
    const t = await probe(page);
    if (t.group && t.group.size >= 2) await touch(page, t.group.at);
    burst = await waitFor(page, (u) => u.score > before || u.level !== t.level, 1.5);
  }
  check(burst, `sideways a touch on a fruit group bursts it (score ${before} -> ${burst ? burst.score : before})`);

  inset = inset[0] ? await notch(0, 47, 0, 34) : inset;
  await page.setViewport(phoneView(390, 844, 3));
  s = await fillsPage(page, 'turned back upright', 390, 844, 3, inset);
  check(s && onCanvas([s.settings, s.levels, ...Object.values(s.props).map((p) => p.at)]), 'upright again the HUD is whole');
  await sleep(500);
  await page.screenshot({path: path.join(shots, 'play-upright.png')});
  if (inset[1]) await notch(0, 0, 0, 0);
  await cdp.detach();
}

// The page as a phone shows it: w x h CSS pixels at the device pixel ratio dpr, held sideways
// when wider than tall (a change of this on a shown page is the phone being turned).
function phoneView(w, h, dpr) {
  return {width: w, height: h, deviceScaleFactor: dpr, isMobile: true, hasTouch: true, isLandscape: w > h};
}

// The canvas must cover the whole page but for the safe area's insets ([left, top, right, bottom]
// in CSS pixels) and hold one pixel per device pixel, and the game must lay itself out for that
// drawable: the state once it does, or null (and the sizes seen) after 10 s.
async function fillsPage(page, label, pageW, pageH, dpr, inset = [0, 0, 0, 0]) {
  const w = pageW - inset[0] - inset[2], h = pageH - inset[1] - inset[3];
  const want = [w * dpr, h * dpr];
  const state = await waitFor(page, (s) => s.screen && s.screen[0] === want[0] && s.screen[1] === want[1], 10);
  const seen = await page.evaluate(() => {
    const c = document.getElementById('canvas'), b = c.getBoundingClientRect();
    return {box: [b.left, b.top, b.width, b.height], backing: [c.width, c.height]};
  });
  const ok = state && seen.box.join() === [inset[0], inset[1], w, h].join() && seen.backing.join() === want.join();
  const drawn = state ? state.screen : ((await probe(page)) || {}).screen;
  check(ok, `${label}: the canvas fills the ${pageW}x${pageH} page inside insets ${inset.join(',')} at ${dpr}x (box ${seen.box.join(',')}, ` +
    `${seen.backing.join('x')} pixels, the game draws ${drawn ? drawn.join('x') : '?'})`);
  return ok ? state : null;
}

// Every one of the places (fractions of the canvas) lies on it, away from its very edge.
function onCanvas(points) {
  return points.every((p) => p && p[0] > 0.01 && p[0] < 0.99 && p[1] > 0.01 && p[1] < 0.99);
}

async function main() {
  if (!fs.existsSync(path.join(site, 'juicejar.wasm'))) throw new Error(`no browser build in ${site}`);
  fs.mkdirSync(shots, {recursive: true});
  let puppeteer;
  try {
    puppeteer = require('puppeteer-core');
  } catch (e) {
    console.log('web: browser test skipped: puppeteer-core cannot be loaded (' + e.message + ')');
    return 0;
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'jj-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args,
      timeout: 60000});
  } catch (e) {
    console.log(`web: browser test skipped: Chromium cannot start (${String(e.message).split('\n')[0]})`);
    fs.rmSync(profile, {recursive: true, force: true});
    return 0;
  }
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const errors = [];
  let meant = [];
  try {
    const page = await browser.newPage();
    const phone = (await browser.userAgent()).replace('HeadlessChrome', 'Chrome') + ' Mobile';
    await page.emulate({viewport: phoneView(390, 844, 2), userAgent: phone});
    // A phone set to Chinese, the game's first language.
    await (await page.createCDPSession()).send('Emulation.setUserAgentOverride', {userAgent: phone, acceptLanguage: 'zh-CN,zh'});
    page.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text() + (m.location() && m.location().url ? ` (${m.location().url})` : ''));
      if (process.env.JJ_WEB_VERBOSE) console.log('page: ' + m.text());
    });
    page.on('pageerror', (e) => errors.push(String(e)));

    const started = Date.now();
    await page.goto(url, {waitUntil: 'load'});
    const first = await waitFor(page, (s) => s.frames > 0, 60);
    const firstFrame = (Date.now() - started) / 1000;
    check(first, `the page runs the game (first frame after ${firstFrame.toFixed(2)} s)`);
    await fillsPage(page, 'portrait', 390, 844, 2);
    const awake = await page.evaluate(async () => {
      const lock = Module.jjWakeLock && await Module.jjWakeLock;
      return {asked: Module.jjAwake === true, held: !!lock && lock.released === false, error: Module.jjWakeLockError || ''};
    });
    check(awake.asked && awake.held, `the loading scene keeps the screen awake (${JSON.stringify(awake)})`);
    const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((r) => r.json()).catch(() => null));
    check(manifest && manifest.icons && manifest.icons.length >= 2, 'the page has a web app manifest with icons');
    // The game lays itself out for either way of holding the phone; the home-screen app must not lock one.
    check(manifest && (manifest.orientation || 'any') === 'any', `the manifest leaves the orientation free (${manifest && manifest.orientation})`);

    // The game's HTTP client on the browser's fetch: an answer, an error status, the body cap,
    // a refused scheme and a port nobody listens on.
    const origin = `http://127.0.0.1:${server.address().port}`;
    const downloads = '/persist/juicejar/downloads';
    const asks = [[`${origin}/manifest.webmanifest`, 0, ''], [`${origin}/missing.txt`, 0, ''], [`${origin}/icon-512.png`, 1000, ''],
      ['ftp://127.0.0.1/x', 0, ''], ['http://127.0.0.1:9/', 0, ''], [`${origin}/icon-192.png`, 0, `${downloads}/icon.png`],
      [`${origin}/manifest.webmanifest?outside`, 0, '/persist/juicejar/outside.json']];
    await page.evaluate((list) => list.forEach(([u, cap, file]) =>
      Module.ccall('jj_http_check', null, ['string', 'number', 'string'], [u, cap, file])), asks);
    const answered = await waitFor(page, (s) => s.http.length === asks.length, 20);
    const byUrl = Object.fromEntries((answered ? answered.http : []).map((h) => [h.url, h]));
    const manifestSize = fs.statSync(path.join(site, 'manifest.webmanifest')).size;
    const expect = [[asks[0][0], (h) => h.result === 'Success' && h.status === 200 && h.bytes === manifestSize && /json/.test(h.type)],
      [asks[1][0], (h) => h.result === 'ProtocolError' && h.status === 404 && h.bytes === 0],
      [asks[2][0], (h) => h.result === 'DataProcessingError' && h.bytes === 0],
      [asks[3][0], (h) => h.result === 'ConnectionError' && /only http/.test(h.error)],
      [asks[4][0], (h) => h.result === 'ConnectionError'],
      [asks[5][0], (h) => h.result === 'Success' && h.file === fs.statSync(path.join(site, 'icon-192.png')).size],
      [asks[6][0], (h) => h.result === 'DataProcessingError' && /outside/.test(h.error) && h.file === -1]];
    for (const [u, ok] of expect) {
      check(byUrl[u] && ok(byUrl[u]), `HTTP through fetch: ${u} -> ${byUrl[u] ? JSON.stringify(byUrl[u]) : 'no answer'}`);
    }
    // The failing requests are meant to fail: the browser's own lines about them are no fault.
    meant = asks.slice(1, 5).map(([u]) => u);

    let game = await enterGame(page, 'first visit', path.join(shots, 'loading.png'));
    console.log(`web: first playable frame ${((Date.now() - started) / 1000).toFixed(2)} s after navigation`);
    if (game) {
      // A prop used now must still be used after a reload. (First: a burst may finish level 1,
      // and the props rest while a level ends.)
      const before = await probe(page);
      const name = Object.keys(before.props).find((k) => before.props[k].count > 0 && before.props[k].at);
      let used = null;
      // A prop button answers only while the board is not busy with another action.
      for (let i = 0; name && i < 5 && !used; i++) {
        await touch(page, before.props[name].at);
        used = await waitFor(page, (t) => t.props[name].count === before.props[name].count - 1 && !t.unsaved, 5);
      }
      check(used, `a touch on ${name} uses one (${name ? before.props[name].count : '?'} -> ` +
        `${used ? used.props[name].count : '?'}) and it is saved`);
      if (used) {
        const stored = await page.waitForFunction(() => !Module.jjPersistPending() && Module.jjPersistCount > 0,
          {timeout: 15000}).then(() => true, () => false);
        check(stored, 'the save reached IndexedDB');
        await page.reload({waitUntil: 'load'});
        game = await enterGame(page, 'after a reload', null);
        check(game && game.props[name].count === used.props[name].count,
          `after a reload ${name} is still ${used.props[name].count} (found ${game ? game.props[name].count : '?'})`);
      }
    }
    if (game) {
      // The task tip opens over the first seconds of a level; touches go on until a group bursts.
      let burst = null;
      for (let i = 0; i < 20 && !burst; i++) {
        const s = await probe(page);
        if (s.group && s.group.size >= 2) await touch(page, s.group.at);
        burst = await waitFor(page, (t) => t.score > 0, 1.5);
      }
      check(burst, `a touch on a fruit group bursts it (score ${burst ? burst.score : 0})`);
      await sleep(1500);
      await page.screenshot({path: path.join(shots, 'play.png')});
      const png = await (await page.$('#canvas')).screenshot({type: 'png'});
      fs.writeFileSync(path.join(shots, 'canvas.png'), png);
      const stats = await pictureStats(page, png);
      check(stats.colours > 200 && stats.offMain > 0.3,
        `the canvas holds a picture (${stats.width}x${stats.height}, ${stats.colours} colours, ` +
        `${Math.round(stats.offMain * 100)}% off the main one)`);
      await playSideways(page);
    }
    // A second tab plays on the same saved data but leaves the writing to the first.
    // It opens on a phone held sideways, where the consent popup must be whole and answer touches.
    const second = await browser.newPage();
    await second.emulate({viewport: phoneView(915, 412, 2), userAgent: phone});
    await second.goto(url, {waitUntil: 'load'});
    const writers = await second.waitForFunction(() => window.Module && Module.calledRun, {timeout: 60000})
      .then(() => Promise.all([page.evaluate(() => Module.jjWriter), second.evaluate(() => Module.jjWriter)]), () => null);
    check(writers && writers[0] === true && writers[1] === false,
      `only the first tab writes the saved data (writers ${JSON.stringify(writers)})`);
    // "不同意" ("Decline") quits: the loop stops and the page says the game has ended.
    let consent = await waitFor(second, (s) => s.scene === 'UILoading' && s.disagree, 30);
    await sleep(800);
    consent = consent && await probe(second);
    if (await fillsPage(second, 'a second tab held sideways', 915, 412, 2)) {
      check(consent && onCanvas([consent.agree, consent.disagree, consent.agreement]),
        `sideways the consent popup's buttons are all on the canvas (${consent && JSON.stringify([consent.agree, consent.disagree])})`);
      await second.screenshot({path: path.join(shots, 'loading-landscape.png')});
    }
    if (consent && consent.disagree) await touch(second, consent.disagree);
    const ended = await second.waitForFunction(() => document.getElementById('loading').style.display === 'flex' &&
      document.getElementById('status').getAttribute('data-ended') === '1', {timeout: 15000}).then(() => true, () => false);
    const framesThen = ended ? (await probe(second)).frames : -1;
    await sleep(500);
    check(ended && (await probe(second)).frames === framesThen, 'a touch on "不同意" ends the game and the page says so');
    await second.close();
    const faults = errors.filter((e) => !meant.some((u) => e.includes(u)));
    check(faults.length === 0, `no error in the browser console${faults.length ? ': ' + faults.slice(0, 5).join(' | ') : ''}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(`web: ${passed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.log('web: FAIL ' + (e && e.stack || e));
  console.log(`web: ${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});

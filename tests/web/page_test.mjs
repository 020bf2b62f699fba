// The web page in a real browser: Debian's chromium, headless, driven with touch events. A first
// start (name typed, OK, main menu, level selection, level index 0 walked to its end with the touch
// stick while a second finger presses the HUD), a reload that finds the name, cash and progress
// kept, a second tab refused, and a damaged stored profile set aside. Screenshots go to --shots; the
// page's figures (transfer size, time to the main menu) are printed and written to --figures.
// Usage: node page_test.mjs --site DIR --shots DIR [--figures FILE]
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const args = Object.fromEntries(process.argv.slice(2).reduce((a, v, i, all) => (i % 2 ? a : [...a, [v.replace(/^--/, ''), all[i + 1]]]), []));
const here = path.dirname(new URL(import.meta.url).pathname);
const site = args.site, shots = args.shots;
fs.mkdirSync(shots, { recursive: true });

function chromiumPath() {
  if (process.env.WARRIOR_CHROMIUM) return process.env.WARRIOR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('chromium not found on PATH (set WARRIOR_CHROMIUM to its path)');
}

// The project's own server, on a free port.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(here, '../../tools/web/serve.py'), site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = /http:\/\/[\d.]+:\d+\//.exec(d.toString());
      if (m) resolve({ server, url: m[0] });
    });
    server.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

const probe = (page, line) => page.evaluate((l) => (window.Module && Module.calledRun ? JSON.parse(Module.ccall('web_probe', 'string', ['string'], [l])) : null), line);
async function until(page, what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}`);
    await sleep(50);
  }
}
const shown = (page, p) => until(page, `${p} to show`, async () => (await probe(page, `active ${p}`)) === true);
async function expect(page, line) {
  const r = await probe(page, line);
  return check(r && r.ok, line + (r && !r.ok ? ` (${r.why})` : ''));
}

// Fingers on the touch screen through the browser's own touch input, several at once; each event
// names the finger that changed.
class Fingers {
  constructor(cdp) { this.cdp = cdp; }
  send(type, id, x, y) {
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: [{ id, x: Math.round(x), y: Math.round(y), radiusX: 4, radiusY: 4, force: 1 }] });
  }
  start(id, x, y) { this.at = { ...this.at, [id]: { x, y } }; return this.send('touchStart', id, x, y); }
  move(id, x, y) { this.at[id] = { x, y }; return this.send('touchMove', id, x, y); }
  end(id) { const p = this.at[id]; delete this.at[id]; return this.send('touchEnd', id, p.x, p.y); }
}
async function centre(page, p) {
  const r = await until(page, `${p} to have a place`, async () => {
    const v = await probe(page, `rect ${p}`);
    return v && !v.error ? v : null;
  });
  return { x: r.x + r.w / 2, y: r.y + r.h / 2 };
}
async function tap(page, fingers, p, id = 1) {
  const c = await centre(page, p);
  await fingers.start(id, c.x, c.y);
  await sleep(80);
  await fingers.end(id);
  await sleep(120);
}

// The window's stick keeps 150 canvas pixels from the lower left corner (radius 90); the page is
// the canvas's own shape here, so canvas and page differ only by the scale.
function stickAt(view, dx = 0, dy = 0) {
  const scale = Math.min(view.w / 1280, view.h / 720);
  return { x: (150 + dx * 80) * scale, y: (720 - 150 + dy * 80) * scale };
}
let stickFinger = 10;
async function steer(page, fingers, view, target, within, seconds) {
  const c = stickAt(view), id = ++stickFinger;  // a new finger each time, as a hand puts down
  let best = Infinity, since = Date.now();
  await fingers.start(id, c.x, c.y);
  try {
    await until(page, `the warrior to reach ${target}`, async () => {
      const s = await probe(page, `steer ${target}`);
      if (!s || s.error) return false;
      if (s.distance <= within) return true;
      // A player caught on a corner steps aside a little and goes on.
      const now = Date.now();
      if (s.distance < best - 0.05) { best = s.distance; since = now; }
      const aside = now - since > 700 && now - since < 1100;
      if (now - since >= 1100) since = now;
      const p = aside ? stickAt(view, s.y, s.x) : stickAt(view, s.x, -s.y);  // screen up is forward
      await fingers.move(id, p.x, p.y);
      return false;
    }, seconds);
  } finally {
    await fingers.end(id);
  }
}

async function waitProfileStored(page) {
  await until(page, 'the profile to be stored', () => page.evaluate(() => Module.profileSyncs > 0 && !Module.profileSyncing), 10);
}

const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // chromium refuses root otherwise
const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), 'warrior-chromium-'));
const { server, url } = await serve();
const browser = await puppeteer.launch({ executablePath: chromiumPath(), userDataDir: profileDir, args: flags, headless: true });
const view = { w: 1280, h: 720 };
const figures = {};
try {
  const page = await browser.newPage();
  await page.setViewport({ width: view.w, height: view.h, hasTouch: true, isMobile: true, isLandscape: true });
  page.on('pageerror', (e) => check(false, `no error on the page: ${e.message}`));
  // Every picture, sound and the font the game asks for must be in the packed data.
  const missing = [];
  page.on('console', (m) => {
    if (m.type() === 'error') console.log(`page: ${m.text()}`);
    if (/(art|sound|music|font) not found/.test(m.text())) missing.push(m.text());
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let transferred = 0;
  cdp.on('Network.loadingFinished', (e) => { transferred += e.encodedDataLength; });
  const fingers = new Fingers(cdp);

  // --- first start
  await page.goto(url);
  await until(page, 'the splash', async () => (await probe(page, 'scene')) === 'Splash', 30);
  const splashAt = await page.evaluate(() => performance.now());
  await until(page, 'the main menu', async () => (await probe(page, 'scene')) === 'Menus', 30);
  const menuAt = await page.evaluate(() => performance.now());
  figures.transferBytes = transferred;
  figures.loadToSplashMs = Math.round(splashAt);
  figures.loadToMenuMs = Math.round(menuAt);
  figures.splashMs = Math.round(menuAt - splashAt);
  await shown(page, 'Canvas/NamePanel/Box/NameInput');
  await page.screenshot({ path: path.join(shots, '1-name-panel.png') });
  await tap(page, fingers, 'Canvas/NamePanel/Box/NameInput');
  await page.keyboard.type('Ayla');
  await tap(page, fingers, 'Canvas/NamePanel/Box/OkButton');
  await until(page, 'the name panel to close', async () => (await probe(page, 'active Canvas/NamePanel')) === false, 5);
  await expect(page, 'expect pref PlayerName = "Ayla"');
  await expect(page, 'expect text Canvas/TopBar/NameText "Ayla"');
  await page.screenshot({ path: path.join(shots, '2-main-menu.png') });

  await tap(page, fingers, 'Canvas/MainMenu/PlayButton');
  await shown(page, 'Canvas/LevelSelection');
  await tap(page, fingers, 'Canvas/LevelSelection/Page1/Level1');
  await page.screenshot({ path: path.join(shots, '3-level-selection.png') });
  await tap(page, fingers, 'Canvas/LevelSelection/PlayButton');
  await until(page, 'the level scene', async () => (await probe(page, 'scene')) === 'StoryOne_Levels', 30);
  await shown(page, 'Canvas/ObjectiveScreen/OkButton');
  await tap(page, fingers, 'Canvas/ObjectiveScreen/OkButton');
  await shown(page, 'Canvas/GameplayScreen');

  // One finger holds the stick while another presses the HUD's pause button: both at once.
  const board = 'LevelLoader/Level1/NoticeBoard';
  const before = (await probe(page, `steer ${board}`)).distance;
  const c = stickAt(view);
  await fingers.start(7, c.x, c.y);
  const s0 = await probe(page, `steer ${board}`);
  const toward = stickAt(view, s0.x, -s0.y);
  await fingers.move(7, toward.x, toward.y);
  await sleep(600);
  await page.screenshot({ path: path.join(shots, '4-level-stick-held.png') });
  await tap(page, fingers, 'Canvas/GameplayScreen/PauseButton', 2);
  const after = (await probe(page, `steer ${board}`)).distance;
  check(after < before - 0.5, `the held stick walked the warrior (${before.toFixed(2)} m -> ${after.toFixed(2)} m from the board)`);
  await expect(page, 'expect active Canvas/PauseScreen true');
  await fingers.end(7);
  await tap(page, fingers, 'Canvas/PauseScreen/ResumeButton');
  await until(page, 'the game to resume', async () => (await probe(page, 'active Canvas/PauseScreen')) === false, 5);

  await steer(page, fingers, view, 'LevelLoader/Level1/NoticeBoard', 1.2, 15);
  for (const [p, m] of [['LevelLoader/Level1/Path/P1', 0.5], ['LevelLoader/Level1/Path/P2', 0.5], ['LevelLoader/Level1/FinishPoint', 1.5]])
    await steer(page, fingers, view, p, m, 20);
  await until(page, 'the level completed screen', async () => (await probe(page, 'active @GameStateManager.levelCompletedScreen')) === true, 10);
  await page.screenshot({ path: path.join(shots, '5-level-completed.png') });
  check(missing.length === 0, `the packed data holds what the game drew and played${missing.length ? ': ' + missing.slice(0, 5).join('; ') : ''}`);
  const cash = await probe(page, 'pref Cash'), levels = await probe(page, 'pref LevelsOfStory_One');
  check(cash > 100, `the won level paid (cash ${cash})`);
  check(levels >= 2, `the next level opened (LevelsOfStory_One ${levels})`);
  await waitProfileStored(page);

  // --- a second tab on the same profile is refused while the first plays
  const second = await browser.newPage();
  await second.setViewport({ width: view.w, height: view.h, hasTouch: true, isMobile: true, isLandscape: true });
  await second.goto(url);
  await until(second, 'the refusal', () => second.evaluate(() => window.warriorRefused === true), 10);
  const said = await second.evaluate(() => document.getElementById('refused').textContent);
  check(/already open in another tab/.test(said), `the second tab says why: "${said}"`);
  check(await second.evaluate(() => !window.Module || !Module.ccall), 'the second tab starts no game');
  await second.screenshot({ path: path.join(shots, '6-second-tab-refused.png') });
  await second.close();

  // --- reload: the profile is still there
  await page.reload();
  await until(page, 'the main menu after the reload', async () => (await probe(page, 'scene')) === 'Menus', 30);
  await sleep(300);
  await expect(page, 'expect active Canvas/NamePanel false');
  await expect(page, 'expect text Canvas/TopBar/NameText "Ayla"');
  await expect(page, `expect text Canvas/TopBar/CashText "${cash}"`);
  await expect(page, `expect pref LevelsOfStory_One = ${levels}`);
  await page.screenshot({ path: path.join(shots, '7-after-reload.png') });

  // --- a damaged stored profile is set aside and the game starts afresh, as on the desktop. The
  // store is damaged in the browser's storage itself, from a page of the site that runs no game.
  await page.goto(url + 'no-game-here');
  const damaged = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/profile');
    open.onerror = () => reject(new Error('no profile database'));
    open.onsuccess = () => {
      const files = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = files.get('/profile/prefs.db');
      get.onsuccess = () => {
        const entry = get.result;
        if (!entry) { resolve(false); return; }
        entry.contents = new Uint8Array(4096).fill(120);
        entry.timestamp = new Date();
        files.put(entry, '/profile/prefs.db');
        files.delete('/profile/prefs.db-wal');
        files.transaction.oncomplete = () => resolve(true);
      };
    };
  }));
  check(damaged, 'the stored profile was found in the browser\'s storage and damaged');
  await page.goto(url);
  await until(page, 'the main menu on a damaged store', async () => (await probe(page, 'scene')) === 'Menus', 30);
  await expect(page, 'expect log "is damaged or not ours"');
  const aside = await page.evaluate(() => FS.readdir('/profile').filter((n) => n.includes('damaged')));
  check(aside.length > 0, `the damaged store is kept aside (${aside.join(', ')})`);
  await page.screenshot({ path: path.join(shots, '8-damaged-profile.png') });
} catch (e) {
  check(false, e.message);
  const [open] = await browser.pages().then((pages) => pages.slice(-1));
  if (open) await open.screenshot({ path: path.join(shots, 'failure.png') }).catch(() => {});
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profileDir, { recursive: true, force: true });
}
for (const [k, v] of Object.entries(figures)) console.log(`figure ${k}: ${v}`);
if (args.figures) fs.writeFileSync(args.figures, JSON.stringify(figures, null, 2) + '\n');
console.log(`screenshots in ${shots}`);
console.log(failures ? `${failures} failed` : 'all passed');
process.exit(failures ? 1 : 0);

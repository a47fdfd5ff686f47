// The browser build in Debian's Chromium, served from a loopback server: drawing, playing, storage,
// one tab per data folder, the offline copy, the page's ad host and its messages.
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { test, before, after } = require("node:test");
const { serve, launch, open, waitFor, firstFrame, exitCode, readPng, colourCount } = require("./support");

const site = path.resolve(process.env.GM_WEB_SITE || path.join(__dirname, "../../build-web/site"));
let server;

before(async () => {
  assert.ok(fs.existsSync(path.join(site, "glide-marble.wasm")), `no browser build in ${site}`);
  server = await serve(site);
});
after(() => server.close());

// Runs `fn(browser)` with a browser of its own (its own storage), closed afterwards.
async function withBrowser(fn) {
  const browser = await launch();
  try {
    return await fn(browser);
  } finally {
    await browser.close();
  }
}

const levelLines = (page, mode) => page.lines.filter((l) => l.startsWith(mode + "/"));
// What the running game answers (src/app/web/PageQueries.cpp).
const ask = (page, question) =>
  page.evaluate((q) => JSON.parse(window.Module.ccall("glide_marble_query", "string", ["string"], [q])), question);

test("home is drawn over the whole viewport at the device's pixels", () => withBrowser(async (browser) => {
  const page = await open(browser, server.base);
  await firstFrame(page);
  // A frame after the first, so the home screen's entrance has begun.
  await new Promise((r) => setTimeout(r, 1500));
  const size = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return [c.width, c.height];
  });
  assert.deepEqual(size, [720, 1280]);
  const png = readPng(await page.screenshot({ type: "png" }));
  assert.equal(png.width, 720);
  assert.ok(colourCount(png) > 500, `the screenshot has only ${colourCount(png)} colours: nothing was drawn`);
}));

for (const mode of ["Classic", "Star"]) {
  test(`?autoplay=5&mode=${mode} wins five levels with three stars`, () => withBrowser(async (browser) => {
    const page = await open(browser, `${server.base}?autoplay=5&mode=${mode}`);
    assert.equal(await exitCode(page, 150), 0, page.lines.join("\n"));
    const lines = levelLines(page, mode);
    assert.equal(lines.length, 5, lines.join("\n"));
    for (const line of lines) assert.match(line, /stars=3$/);
  }));
}

test("a reload keeps the progress and the gems", () => withBrowser(async (browser) => {
  // One level won by autoplay, then the game screen: its gems are what the win left.
  const page = await open(browser, `${server.base}?autoplay=1&mode=Classic`);
  assert.equal(await exitCode(page, 60), 0);
  assert.match(levelLines(page, "Classic")[0], /^Classic\/0\/0 .*stars=3$/);
  page.lines = [];
  await page.goto(`${server.base}?scene=3`);
  await firstFrame(page);
  const gems = (await ask(page, "gems")).gems;
  assert.ok(gems > 0);
  page.lines = [];
  await page.reload();
  await firstFrame(page);
  assert.equal((await ask(page, "gems")).gems, gems);
  // And the next run goes on from the next level.
  page.lines = [];
  await page.goto(`${server.base}?autoplay=1&mode=Classic`);
  assert.equal(await exitCode(page, 60), 0);
  assert.match(levelLines(page, "Classic")[0], /^Classic\/0\/1 .*stars=3$/);
}));

// The solver's moves for a shipped level, from the desktop build's level tool.
function solverMoves(record) {
  const tool = process.env.GM_GLIDE_LEVELS || path.join(__dirname, "../../build/glide-levels");
  const out = execFileSync(tool, ["solve", path.join(__dirname, "../../assets/levels", record)], { encoding: "utf8" });
  return out.split("\n").filter((l) => /^\d+,\d+>(Up|Down|Left|Right)$/.test(l));
}
const STEP = { Up: [0, 1], Down: [0, -1], Left: [-1, 0], Right: [1, 0] };
const target = (move) => {
  const [, c, r, dir] = move.match(/^(\d+),(\d+)>(\w+)$/);
  return [Number(c) + STEP[dir][0], Number(r) + STEP[dir][1]];
};

// A finger on the touch screen, through the DevTools protocol as a phone's touches reach the page.
async function touchDrag(page, cdp, from, to) {
  const ratio = await page.evaluate(() => devicePixelRatio);
  const point = (p) => ({ x: p[0] / ratio, y: p[1] / ratio });
  const touch = (type, p) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: p ? [point(p)] : [] });
  await touch("touchStart", from);
  for (let i = 1; i <= 8; ++i) {
    await new Promise((r) => setTimeout(r, 20));
    await touch("touchMove", [from[0] + ((to[0] - from[0]) * i) / 8, from[1] + ((to[1] - from[1]) * i) / 8]);
  }
  await touch("touchEnd");
}

test("touch drags of the solver's moves slide the tiles, and the win is stored", () => withBrowser(async (browser) => {
  // The game screen opens on the first Classic level.
  const moves = solverMoves("Classic/World_0/Level_0.json");
  assert.ok(moves.length > 0);
  const page = await open(browser, `${server.base}?scene=3`);
  await firstFrame(page);
  const cdp = await page.target().createCDPSession();
  for (const [i, move] of moves.entries()) {
    let where;
    const deadline = Date.now() + 10000;
    // The board is built after the scene's entrance, and the previous slide must have landed.
    while (!(where = await ask(page, "move:" + move)).tile && Date.now() < deadline) await new Promise((r) => setTimeout(r, 100));
    assert.ok(where.tile, `no tile for ${move}: ${JSON.stringify(where)}`);
    await touchDrag(page, cdp, where.from, where.to);
    const [c, r] = target(move);
    const landed = Date.now() + 5000;
    while (!(await ask(page, `move:${c},${r}>Up`)).tile && Date.now() < landed) await new Promise((r) => setTimeout(r, 50));
    assert.ok((await ask(page, `move:${c},${r}>Up`)).tile, `the drag of ${move} (move ${i + 1}) did not move its tile`);
  }
  const rolled = Date.now() + 15000;
  while ((await ask(page, "ball")).ball !== "arrived" && Date.now() < rolled) await new Promise((r) => setTimeout(r, 100));
  assert.equal((await ask(page, "ball")).ball, "arrived");
  // The level is won and stored: a new run goes on from the next level.
  page.lines = [];
  await page.goto(`${server.base}?autoplay=1&mode=Classic`);
  assert.equal(await exitCode(page, 60), 0, page.lines.join("\n"));
  assert.match(levelLines(page, "Classic")[0], /^Classic\/0\/1 .*stars=3$/);
}));

// Every control on screen and uncovered, in a phone's portrait and landscape, on home and in a level.
for (const [width, height] of [[360, 800], [800, 360]]) {
  for (const scene of [0, 3]) {
    test(`at ${width}x${height} scene ${scene} shows every control`, () => withBrowser(async (browser) => {
      // A limit keeps every frame stepping: an idle screen would otherwise step none and never reach the probe.
    const page = await open(browser, `${server.base}?scene=${scene}&probe=120&frames=200`,
        { width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      const line = await waitFor(page, () => page.lines.find((l) => l.startsWith("layout controls=")), "layout line", 30);
      assert.match(line, /offscreen=0 covered=0$/, page.lines.filter((l) => l.startsWith("control ")).join("\n"));
    }));
  }
}

test("a turned phone lays the screen out again for its new shape", () => withBrowser(async (browser) => {
  const page = await open(browser, `${server.base}?scene=3&probe=120&probe=360&frames=400`,
    { width: 360, height: 800, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await waitFor(page, () => page.lines.some((l) => l.startsWith("layout controls=")), "first layout line", 30);
  await page.setViewport({ width: 800, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const lines = () => page.lines.filter((l) => l.startsWith("layout controls="));
  await waitFor(page, () => lines().length >= 2, "second layout line", 30);
  assert.match(lines()[1], /offscreen=0 covered=0$/);
  assert.deepEqual(await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return [c.width, c.height];
  }), [1600, 720]);
}));

test("a second tab on the same data folder says so and never starts the game", () => withBrowser(async (browser) => {
  const first = await open(browser, server.base);
  await firstFrame(first);
  const second = await open(browser, server.base);
  await waitFor(second, () => second.lines.some((l) => l.includes("already open in another tab")), "second-tab message", 20);
  await new Promise((r) => setTimeout(r, 1000));
  assert.equal(await second.evaluate(() => Boolean(window.Module && window.Module.calledRun)), false);
  assert.ok(!second.lines.some((l) => l.includes("first frame drawn")));
  assert.match(await second.$eval("#message", (m) => m.textContent), /already open in another tab/);
  // The first tab plays on.
  assert.equal(await first.evaluate(() => window.glideMarbleExitCode), undefined);
}));

test("after one visit the page loads and draws offline", () => withBrowser(async (browser) => {
  const page = await open(browser, server.base);
  await firstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(async () => (await (await caches.open("glide-marble")).keys()).length >= 9, { timeout: 30000 });
  server.online = false;
  const refusedBefore = server.refused;
  try {
    page.lines = [];
    await page.reload();
    await firstFrame(page);
  } finally {
    server.online = true;
  }
  // The page did ask the network, which did not answer.
  assert.ok(server.refused > refusedBefore);
}));

test("the page's ad host takes the bridge's calls and its answers reach the game", () => withBrowser(async (browser) => {
  const page = await browser.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  await page.evaluateOnNewDocument(fs.readFileSync(path.join(__dirname, "test-host.js"), "utf8"));
  await page.goto(`${server.base}?channel=OPPO&autoplay=3&mode=Classic`);
  // The third win shows an interstitial that holds the game until the host reports it closed.
  assert.equal(await exitCode(page, 120), 0, page.lines.join("\n"));
  const calls = await page.evaluate(() => window.glideMarbleHostCalls);
  assert.ok(calls.some((c) => c.startsWith('initBanner("test-oppo-banner-0001"')), calls.join("\n"));
  assert.ok(calls.some((c) => c.startsWith("showNativeInterstitialAd(")), calls.join("\n"));
  assert.equal(levelLines(page, "Classic").length, 3);
}));

test("opened as a file, the page says it needs a web server", () => withBrowser(async (browser) => {
  const page = await open(browser, "file://" + path.join(site, "index.html"));
  await waitFor(page, () => page.lines.some((l) => l.includes("must be opened from a web server")), "file message", 10);
  assert.equal(await page.evaluate(() => typeof window.Module), "undefined");
}));

test("a download that fails is a message on the page", () => withBrowser(async (browser) => {
  const page = await browser.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  // The game's data never arrives (from the server itself: the page's worker fetches it).
  server.missing.add("glide-marble.data");
  try {
    await page.goto(server.base);
    await waitFor(page, () => page.lines.some((l) => l.includes("could not be downloaded")), "download message", 20);
  } finally {
    server.missing.clear();
  }
  assert.ok(!page.lines.some((l) => l.includes("first frame drawn")));
}));

test("with storage blocked the page says progress is not kept, and the game still plays", () => withBrowser(async (browser) => {
  const page = await browser.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  // What a private window or blocked site data leaves the page.
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", { get: () => undefined }));
  await page.goto(`${server.base}?autoplay=1&mode=Classic`);
  await waitFor(page, () => page.lines.some((l) => l.includes("progress is not kept")), "storage message", 20);
  assert.equal(await exitCode(page, 60), 0);
  assert.match(levelLines(page, "Classic")[0], /stars=3$/);
}));

test("with storage full the page says the last progress was not kept, and the game plays on", () => withBrowser(async (browser) => {
  const page = await browser.newPage();
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  // Every write to IndexedDB is refused as a full disk refuses it.
  await page.evaluateOnNewDocument(() => {
    IDBObjectStore.prototype.put = function () { throw new DOMException("the quota is used up", "QuotaExceededError"); };
  });
  await page.goto(`${server.base}?autoplay=1&mode=Classic`);
  await waitFor(page, () => page.lines.some((l) => l.includes("storage is full")), "storage-full message", 60);
  assert.equal(await exitCode(page, 60), 0);
  assert.match(levelLines(page, "Classic")[0], /stars=3$/);
}));

// Browsers that lack what the game needs get a line saying what, and no half-started game.
const missing = [
  ["WebAssembly", () => { delete window.WebAssembly; }, "cannot run WebAssembly"],
  ["a canvas to draw on", () => { HTMLCanvasElement.prototype.getContext = () => null; }, "cannot draw on a canvas"],
];
for (const [what, takeAway, says] of missing) {
  test(`without ${what} the page says so`, () => withBrowser(async (browser) => {
    const page = await browser.newPage();
    page.lines = [];
    page.on("console", (m) => page.lines.push(m.text()));
    await page.evaluateOnNewDocument(takeAway);
    await page.goto(server.base);
    await waitFor(page, () => page.lines.some((l) => l.includes(says)), `"${says}"`, 10);
    assert.equal(await page.evaluate(() => typeof window.Module), "undefined");
  }));
}

test("sound starts at the first touch, not before", () => withBrowser(async (browser) => {
  const page = await open(browser, server.base);
  await firstFrame(page);
  await new Promise((r) => setTimeout(r, 1000));
  const sounding = () => page.lines.some((l) => l.includes("Audio: SDL_mixer"));
  assert.ok(!sounding(), page.lines.join("\n"));
  await page.touchscreen.tap(20, 20);
  await waitFor(page, sounding, "sound opened", 10);
}));

// The browser build's start and play in headless Chromium from a loopback server: what a first visit
// transfers (gzipped, as a static host serves it), the first frame after navigation (median of 5 fresh
// visits), the frame interval while autoplay drags tiles and the marble rolls (p95), and the peak size
// of the WebAssembly memory. Run through bench/web_start.
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { serve, launch, open, firstFrame, exitCode } = require("../tests/web/support");

const site = path.resolve(process.argv[2] || path.join(__dirname, "../build-web/site"));
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];

async function main() {
  const server = await serve(site);
  try {
    // Everything the first visit transfers, each file gzipped at the level static hosts use.
    const firstFrames = [];
    let transfer = null;
    for (let i = 0; i < 5; ++i) {
      const browser = await launch();
      try {
        server.served = [];
        const page = await browser.newPage();
        await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
        page.lines = [];
        page.on("console", (m) => page.lines.push(m.text()));
        await page.goto(server.base);
        await firstFrame(page);
        firstFrames.push(await page.evaluate(() => window.glideMarbleFirstFrame));
        if (transfer === null) {
          // The service worker's own fetches of the offline copy are part of the first visit too.
          await page.evaluate(() => navigator.serviceWorker.ready);
          await new Promise((r) => setTimeout(r, 1500));
          await page.waitForFunction(async () => (await (await caches.open("glide-marble")).keys()).length >= 9,
            { timeout: 30000 });
          // What the server sent, the offline copy's files included.
          transfer = { files: server.served.length, raw: 0, gzipped: 0 };
          for (const file of server.served) {
            const bytes = fs.readFileSync(file);
            transfer.raw += bytes.length;
            transfer.gzipped += zlib.gzipSync(bytes, { level: 6 }).length;
          }
        }
      } finally {
        await browser.close();
      }
    }

    // Frame intervals of the page while autoplay plays three levels (drags, slides, the ball's runs).
    const browser = await launch();
    let intervals = [];
    let memory = 0;
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
      page.lines = [];
      page.on("console", (m) => page.lines.push(m.text()));
      await page.evaluateOnNewDocument(() => {
        window.frameTimes = [];
        const tick = (t) => { window.frameTimes.push(t); requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      });
      await page.goto(`${server.base}?autoplay=3&mode=Classic`);
      await firstFrame(page);
      const start = await page.evaluate(() => window.frameTimes.length);
      const code = await exitCode(page, 120);
      if (code !== 0) throw new Error("autoplay failed:\n" + page.lines.join("\n"));
      const times = await page.evaluate((s) => window.frameTimes.slice(s), start);
      for (let i = 1; i < times.length; ++i) intervals.push(times[i] - times[i - 1]);
      memory = await page.evaluate(() => (window.Module.HEAP8 ? window.Module.HEAP8.buffer.byteLength : 0));
    } finally {
      await browser.close();
    }

    const mb = (n) => (n / 1048576).toFixed(2);
    const sizes = ["glide-marble.wasm", "glide-marble.data", "glide-marble.js"].map(
      (f) => `${f} ${mb(fs.statSync(path.join(site, f)).size)} MB`);
    console.log(`site files: ${sizes.join(", ")}`);
    console.log(`first visit transfer: ${transfer.files} files, ${mb(transfer.raw)} MB, ${mb(transfer.gzipped)} MB gzipped (goal <= 8 MB)`);
    console.log(`first frame after navigation: median ${median(firstFrames).toFixed(0)} ms of ${firstFrames.map((t) => t.toFixed(0)).join(", ")} (goal <= 1500 ms)`);
    console.log(`frame interval during autoplay: p95 ${percentile(intervals, 0.95).toFixed(1)} ms, median ${median(intervals).toFixed(1)} ms over ${intervals.length} frames (goal p95 <= 17 ms)`);
    console.log(`peak WebAssembly memory: ${mb(memory)} MB (goal <= 128 MB)`);
  } finally {
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});

// What the page's tests share: a loopback server for the site, Debian's Chromium through puppeteer-core,
// the program's console lines, and a PNG reader for screenshots.
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png" };

// Serves DIR on 127.0.0.1 at a free port; `server.online = false` makes every request fail (offline),
// counted in `server.refused`.
function serve(dir) {
  return new Promise((resolve) => {
    const server = http.createServer((req, res) => {
      if (!server.online) {
        ++server.refused;
        req.socket.destroy();
        return;
      }
      const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
      const file = path.join(dir, name.endsWith("/") ? name + "index.html" : name);
      if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile() || server.missing.has(path.basename(file))) {
        res.writeHead(404);
        res.end();
        return;
      }
      server.served.push(file);
      res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache" });
      fs.createReadStream(file).pipe(res);
    });
    server.online = true;
    server.refused = 0;
    // Names answered with 404 (a failed download).
    server.missing = new Set();
    // Every file sent, in order (what a visit transferred).
    server.served = [];
    server.listen(0, "127.0.0.1", () => {
      server.base = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

// A browser with a profile of its own (its own IndexedDB and service workers), removed at close.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "glide-marble-web-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.GM_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    // Root in a container has no sandbox to give; the page may sound without a gesture in tests.
    // WebGL in software where the machine has no GPU, which Chromium no longer picks by itself.
    args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required", "--mute-audio", "--enable-unsafe-swiftshader"],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the address and records every console line of the page in `page.lines`.
async function open(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport || { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page.lines = [];
  page.on("console", (m) => page.lines.push(m.text()));
  page.on("pageerror", (e) => page.lines.push("pageerror: " + e.message));
  await page.goto(url);
  return page;
}

async function waitFor(page, predicate, what, seconds) {
  const deadline = Date.now() + (seconds || 60) * 1000;
  for (;;) {
    const found = predicate();
    if (found) return found;
    if (Date.now() > deadline) throw new Error(`no ${what} within ${seconds || 60} s; the page said:\n` + page.lines.join("\n"));
    await new Promise((r) => setTimeout(r, 100));
  }
}

const firstFrame = (page) => waitFor(page, () => page.lines.some((l) => l.includes("first frame drawn")), "first frame", 30);

// The program's exit code, once its run has ended.
async function exitCode(page, seconds) {
  const line = await waitFor(page, () => page.lines.find((l) => l.startsWith("glide-marble exited with code ")),
    "end of the run", seconds);
  return Number(line.split(" ").pop());
}

// Pixels of an 8-bit RGB or RGBA, non-interlaced PNG (what Chromium's screenshots are).
function readPng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("latin1", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error("unexpected PNG kind");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// How many different colours a screenshot has (a blank or one-colour page has one or two).
function colourCount(png) {
  const seen = new Set();
  const { pixels, channels } = png;
  for (let i = 0; i < pixels.length; i += channels * 7) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
  return seen.size;
}

module.exports = { serve, launch, open, waitFor, firstFrame, exitCode, readPng, colourCount };

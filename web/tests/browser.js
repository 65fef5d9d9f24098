// Starts Debian's chromium headless through puppeteer-core (which downloads nothing), serves the built page
// on 127.0.0.1, and drives the game with real touch events sent through the DevTools protocol.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "../serve.js";

export const pageDir = process.env.HUNT_WEB_PAGE ||
  join(fileURLToPath(new URL("../..", import.meta.url)), "build", "web", "page");

// HUNT_CHROMIUM names the browser; otherwise the first chromium on PATH.
export function findChromium() {
  if (process.env.HUNT_CHROMIUM) return process.env.HUNT_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (set HUNT_CHROMIUM)");
}

export async function startServer() {
  if (!existsSync(join(pageDir, "hunt.wasm"))) throw new Error(`no built page in ${pageDir}: scripts/build web`);
  const server = await serve(pageDir);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// A fresh browser with an empty profile of its own (its IndexedDB included), unless `profile` names one.
export async function launch({ profile, args = [] } = {}) {
  const userDataDir = profile || mkdtempSync(join(tmpdir(), "hunt-chromium-"));
  const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", `--user-data-dir=${userDataDir}`, ...args];
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: flags,
    ignoreDefaultArgs: ["--headless=new"], protocolTimeout: 120000 });
  const close = async () => {
    await browser.close().catch(() => {});
    if (!profile) rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, userDataDir, close };
}

// A phone's screen: 915 by 412 CSS pixels, landscape, touch.
export async function openGame(browser, url, { width = 915, height = 412, query = "" } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true,
    isLandscape: width > height });
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("pageerror " + e.message));
  await page.goto(url + query);
  page.gameLog = log;
  return page;
}

// Waits until the game's session runs (the hook answers), then returns the page.
export async function waitForGame(page, timeout = 60000) {
  await page.waitForFunction(async () => window.hunt && window.hunt.command &&
    typeof Module !== "undefined" && Module.calledRun &&
    !(await window.hunt.command("frames 0")).startsWith("error no session"), { timeout, polling: 100 });
  return page;
}

export const command = (page, line) => page.evaluate((l) => window.hunt.command(l), line);

// The rectangle of a UI object, in the page's CSS pixels, read from the game itself.
export async function where(page, name) {
  const out = await command(page, `where ${name}`);
  const m = / where (.+) at (-?\d+),(-?\d+) size (\d+)x(\d+)/.exec(out);
  if (!m) throw new Error(`no ${name} on screen: ${out}`);
  return { x: +m[2], y: +m[3], width: +m[4], height: +m[5] };
}

let touchSession = new WeakMap();
async function cdp(page) {
  if (!touchSession.has(page)) touchSession.set(page, await page.createCDPSession());
  return touchSession.get(page);
}

// Real touch events, as a phone's screen sends them: points are [{x, y, id}] in CSS pixels. A touchStart or
// touchMove lists every finger down; a touchEnd lists the fingers that lift, and an empty one lifts them all.
export async function touch(page, type, points) {
  const session = await cdp(page);
  await session.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

// A tap in the middle of a UI object; the game takes it on its next frames.
export async function tap(page, name) {
  const r = await where(page, name);
  const p = { x: r.x + r.width / 2, y: r.y + r.height / 2, id: 0 };
  await touch(page, "touchStart", [p]);
  await command(page, "frames 2");
  await touch(page, "touchEnd", []);
  await command(page, "frames 2");
}

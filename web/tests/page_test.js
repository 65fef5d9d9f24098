// The page in headless Chromium at a phone's size, driven by real touch events: the first launch, the
// menus, a level, the lifecycle, the store in IndexedDB and the browser's bad days.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, startServer, openGame, waitForGame, command, where, touch, tap, pageDir } from "./browser.js";

const shots = join(pageDir, "..", "screenshots");
mkdirSync(shots, { recursive: true });

const { server, url } = await startServer();
test.after(() => server.close());

// A fresh browser and page for one test.
async function withGame(fn, { query = "", profile, init, width, height } = {}) {
  const b = await launch({ profile });
  try {
    const page = await b.browser.newPage();
    if (init) await page.evaluateOnNewDocument(init);
    await page.close();
    const game = await openGame(b.browser, url, { query, width, height });
    if (init) await game.evaluateOnNewDocument(init);
    if (init) await game.reload();
    return await fn(game, b);
  } finally {
    await b.close();
  }
}

const listing = (text, kind) => text.split("\n").filter((l) => l.split(" ")[1] === kind).join("\n");

// The pixel at (x, y) of a PNG screenshot, read back through the page's own canvas decoder.
async function pixels(page, png, points) {
  return page.evaluate(async (data, pts) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    return pts.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3)));
  }, png.toString("base64"), points);
}

async function screenshot(page, name) {
  const png = await page.screenshot({ type: "png" });
  writeFileSync(join(shots, name), png);
  return png;
}

// Accept on the first launch, by touch, and on to the menu.
async function reachMenu(page) {
  await waitForGame(page);
  await command(page, "frames 2");
  await tap(page, "PrivacyAcceptButton");
  // The splash, then the app-open ad of a first launch over the menu until it closes by itself.
  let said = await command(page, "wait 5.1");
  for (let i = 0; i < 40 && !said.includes("App open ad full screen content closed"); ++i)
    said += await command(page, "wait 0.25");
  await command(page, "wait 0.5");
}

test("the first launch: Accept tapped reaches the menu, and a locked level's padlock says what opens it", async () => {
  await withGame(async (page) => {
    const started = Date.now();
    await waitForGame(page);
    const first = await command(page, "ui");
    assert.match(first, /button PrivacyAcceptButton/);
    console.log(`the privacy panel is up ${Date.now() - started} ms after the page opened`);
    await reachMenu(page);
    const menu = await command(page, "ui");
    assert.doesNotMatch(menu, /PrivacyPanel/);
    assert.match(menu, /Mode1Level1Button/);
    // The menu asks the phone to keep its screen on; the page holds a wake lock for it.
    assert.equal(await page.evaluate(() => window.hunt.screenKeptOn()), true);
    await screenshot(page, "menu.png");
    await tap(page, "Mode1Level2Lock");
    await command(page, "frames 5");
    const alert = await command(page, "ui");
    assert.match(alert, /"Level locked"/);
    assert.match(alert, /"Win .* to open .*\."/);
  });
});

test("a level at a phone's size: the sky above, the ground below, Pause tapped pauses and Resume goes on", async () => {
  await withGame(async (page) => {
    await reachMenu(page);
    await tap(page, "Mode1Level1Button");
    await command(page, "wait 6.1");
    await tap(page, "BriefingOkButton");
    await command(page, "wait 1");
    const png = await screenshot(page, "level.png");
    // Beside the banner (top middle) and the HUD: sky high on the left, grass low on the right of the gun.
    const [sky, ground] = await pixels(page, png, [[200, 90], [700, 320]]);
    assert.ok(sky[2] > 150 && sky[2] > sky[0] + 30, `the sky is blue: ${sky}`);
    assert.ok(ground[1] > ground[0] && ground[1] > ground[2] + 30, `the ground is green: ${ground}`);
    await tap(page, "PauseButton");
    await command(page, "frames 5");
    assert.match(await command(page, "ui"), /panel PausePanel/);
    await tap(page, "PauseResumeButton");
    await command(page, "frames 5");
    assert.doesNotMatch(await command(page, "ui"), /panel PausePanel/);
  });
});

// The middle of a UI object or a touch control (fire, aim, ..., stick at rest), in CSS pixels.
async function centre(page, name, id = 0) {
  const r = await where(page, name);
  return { x: r.x + r.width / 2, y: r.y + r.height / 2, id };
}
// The number of the listing's line that starts with `word`, e.g. the body's z or the camera's yaw.
const figure = (text, pattern) => {
  const m = pattern.exec(text);
  if (!m) throw new Error(`${pattern} not in: ${text}`);
  return +m[1];
};
const bodyZ = (text) => figure(text, / body at \(-?[\d.]+, -?[\d.]+, (-?[\d.]+)\)/);
const yaw = (text) => figure(text, / camera .* yaw (-?[\d.]+),/);
const loaded = (text) => figure(text, / weapon Rifle in hand, (\d+) of/);

// Every touch below is a real one, through the browser's touch events, onto the canvas of the served page; the
// game's answer is read back through the hook's listings. The cases share one page in the Meadow, each leaving
// no finger down and the level in play for the next.
test("the touch controls in the Meadow: the stick walks, the right half looks, Pause under a held stick, the fire button kills", async (t) => {
  await withGame(async (page) => {
    await reachMenu(page);
    await tap(page, "Mode1Level1Button");
    await command(page, "wait 6.1");
    await tap(page, "BriefingOkButton");
    await command(page, "wait 1");
    assert.match(await command(page, "touch"), /touch controls shown, in play, first person/);

    await t.test("the stick pushed ahead walks the body forward, and at its rim it sprints", async () => {
      const home = await centre(page, "stick", 1);
      const rim = (await where(page, "stick")).height / 2;
      const start = bodyZ(await command(page, "body"));
      await touch(page, "touchStart", [home]);
      await touch(page, "touchMove", [{ ...home, y: home.y - rim / 2 }]);
      await command(page, "frames 2");
      const half = await command(page, "touch");
      assert.match(half, /touch stick 0\.00 0\.[45]\d from /);
      assert.match(half, /touch finger 1 stick at /);
      assert.doesNotMatch(half, /sprinting/);
      // The knob follows the thumb, off the middle of the base.
      const pushed = { x: Math.round(home.x), y: Math.round(home.y - rim / 2) };
      const [knob, middle] = await pixels(page, await screenshot(page, "touch-walk.png"),
        [[pushed.x, pushed.y], [Math.round(home.x), Math.round(home.y + rim / 3)]]);
      assert.ok(knob.every((v) => v > 150), `the knob is under the thumb: ${knob}`);
      assert.ok(!middle.every((v) => v > 150), `and off the base's middle: ${middle}`);
      await command(page, "wait 1");
      const walked = bodyZ(await command(page, "body")) - start;
      assert.ok(walked > 0.5, `the body walked ahead (yaw 0 faces +z): ${walked} m`);
      await touch(page, "touchMove", [{ ...home, y: home.y - rim * 2 }]);
      await command(page, "frames 2");
      assert.match(await command(page, "touch"), /touch stick 0\.00 1\.00 from .*, sprinting/);
      assert.match(await command(page, "body"), /sprinting/);
      await touch(page, "touchEnd", []);
      await command(page, "frames 30");
      assert.match(await command(page, "touch"), /touch stick at rest/);
      const stopped = bodyZ(await command(page, "body"));
      await command(page, "frames 10");
      assert.equal(bodyZ(await command(page, "body")), stopped, "let go, the body stops");
    });

    await t.test("a drag on the right half turns the view, and a drag started on a HUD button does not", async () => {
      // The right half's middle, left of the fire button and below the row under Pause.
      const fire = await where(page, "fire");
      const from = { x: fire.x - 150, y: fire.y, id: 2 };
      const before = yaw(await command(page, "camera"));
      await touch(page, "touchStart", [from]);
      for (const dx of [20, 40, 60]) {
        await touch(page, "touchMove", [{ ...from, x: from.x + dx }]);
        await command(page, "frames 1");
      }
      assert.match(await command(page, "touch"), /touch finger 2 look at /);
      await touch(page, "touchEnd", []);
      await command(page, "frames 2");
      const turned = yaw(await command(page, "camera"));
      assert.ok(turned - before > 5, `dragged right, the view turned right: yaw ${before} to ${turned}`);
      const weapon = await centre(page, "SwitchWeaponButton", 3);
      const off = (await where(page, "SwitchWeaponButton")).x - 40;
      await touch(page, "touchStart", [weapon]);
      await touch(page, "touchMove", [{ ...weapon, x: off }]);
      await command(page, "frames 2");
      assert.match(await command(page, "touch"), /touch finger 3 ui at .* on SwitchWeaponButton/);
      assert.equal(yaw(await command(page, "camera")), turned);
      await touch(page, "touchEnd", []);  // lifted off the button: no click
      await command(page, "frames 2");
      assert.match(await command(page, "weapons"), /weapon Rifle in hand/);
    });

    await t.test("a tap on Pause while a thumb holds the stick pauses, fires nothing, and lets the stick go", async () => {
      const shots = loaded(await command(page, "weapons"));
      const thumb = await centre(page, "stick", 4);
      const held = { ...thumb, y: thumb.y - 30 };
      const pause = await centre(page, "PauseButton", 5);
      await touch(page, "touchStart", [thumb]);
      await touch(page, "touchMove", [held]);
      await command(page, "frames 2");
      await touch(page, "touchStart", [held, pause]);
      await command(page, "frames 2");
      const both = await command(page, "touch");
      assert.match(both, /touch finger 5 ui at .* on PauseButton/);
      assert.match(both, /touch held: nothing/);
      await touch(page, "touchEnd", [pause]);
      await command(page, "frames 3");
      assert.match(await command(page, "ui"), /panel PausePanel/);
      assert.match(await command(page, "touch"), /touch controls hidden, not in play/);
      assert.equal(loaded(await command(page, "weapons")), shots, "nothing fired");
      await touch(page, "touchEnd", []);
      await tap(page, "PauseResumeButton");
      await command(page, "frames 3");
      assert.doesNotMatch(await command(page, "ui"), /panel PausePanel/);
      assert.match(await command(page, "touch"), /touch stick at rest\n.*touch held: nothing\n$/);
    });

    await t.test("with aim held and the stick under a thumb, the fire button kills the deer in the crosshair", async () => {
      await command(page, "face Deer 3");
      await command(page, "frames 5");
      const thumb = await centre(page, "stick", 6);
      const aim = await centre(page, "aim", 7);
      const fire = await centre(page, "fire", 8);
      await touch(page, "touchStart", [thumb]);
      await touch(page, "touchStart", [thumb, aim]);
      await command(page, "wait 0.6");
      const png = await screenshot(page, "touch.png");
      assert.match(await command(page, "touch"), /touch held: aim\n/);
      assert.match(await command(page, "creatures"), /creature Deer 3 /);
      const shots = loaded(await command(page, "weapons"));
      await touch(page, "touchStart", [thumb, aim, fire]);
      await command(page, "frames 3");
      await touch(page, "touchEnd", [fire]);
      await touch(page, "touchEnd", []);
      await command(page, "frames 3");
      assert.doesNotMatch(await command(page, "creatures"), /creature Deer 3 /, "Deer 3 is dead");
      assert.match(await command(page, "creatures"), /creature Deer 2 /, "and only Deer 3");
      assert.equal(loaded(await command(page, "weapons")), shots - 1, "one shot");

      // The controls as drawn at a phone's size: the stick's rim and its knob under the thumb whitish, the
      // aim button lit where held, the fire button's own colour beside the grass.
      const rim = await where(page, "stick");
      const aimAt = await where(page, "aim");
      const [rimPx, knobPx, aimPx] = await pixels(page, png, [
        [Math.round(rim.x + rim.width - 1), Math.round(rim.y + rim.height / 2)],
        [Math.round(thumb.x), Math.round(thumb.y)],
        [Math.round(aim.x), Math.round(aimAt.y + aimAt.height * 0.8)],
      ]);
      const whitish = (c) => c.every((v) => v > 150);
      assert.ok(whitish(rimPx), `the stick's rim is drawn: ${rimPx}`);
      assert.ok(whitish(knobPx), `the knob is drawn: ${knobPx}`);
      assert.ok(aimPx[0] > 150 && aimPx[0] > aimPx[1] + 50 && aimPx[1] > aimPx[2] + 20, `aim is lit: ${aimPx}`);
    });
  });
});

test("a hidden page goes to the background, as the desktop window's focus loss does, and comes back", async () => {
  await withGame(async (page) => {
    await reachMenu(page);
    await command(page, "frames 2");
    const visibility = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await visibility(true);
    // The store is flushed at once; the ads SDK hears of it as its events come, at the next frame.
    // (The page's own frames may have run it before the next command: what any call printed counts.)
    const away = await command(page, "store");
    assert.match(away, /store save up to date/);
    assert.match(away + (await command(page, "frames 2")), /App State changed to : Background/);
    await visibility(false);
    const back = (await command(page, "frames 0")) + (await command(page, "frames 5"));
    assert.match(back, /App State changed to : Foreground/);
    assert.match(back, /Showing app open ad/);
  });
});

test("without WebGL 2 the page says so in words", async () => {
  await withGame(async (page) => {
    await page.waitForSelector("#message:not([hidden])");
    const text = await page.$eval("#message", (e) => e.textContent);
    assert.match(text, /needs WebGL 2/);
    await screenshot(page, "no-webgl2.png");
  }, {
    init: () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : get.call(this, kind, ...rest);
      };
    },
  });
});

// The Meadow won through the script commands, from the menu.
async function winMeadow(page) {
  await command(page, "press Mode1Level1Button");
  await command(page, "wait 6.1");
  await command(page, "press BriefingOkButton");
  for (const deer of ["Deer 1", "Deer 2", "Deer 3"]) await command(page, `kill ${deer}`);
  await command(page, "wait 2.5");
  assert.match(await command(page, "store"), /store key "TotalCash" int 500/);
}

test("a win, then the whole browser killed once the page has copied the store, is kept at the next load", async () => {
  const first = await launch();
  const profile = first.userDataDir;
  try {
    const page = await openGame(first.browser, url);
    await reachMenu(page);
    await winMeadow(page);
    await page.waitForFunction(() => window.hunt.synced(), { polling: 20 });
    first.browser.process().kill("SIGKILL");
    await new Promise((ok) => first.browser.process().once("exit", ok));
    const again = await launch({ profile });
    try {
      const reloaded = await openGame(again.browser, url);
      await waitForGame(reloaded);
      const store = await command(reloaded, "store");
      assert.match(store, /store key "TotalCash" int 500/);
      assert.match(store, /store start read \d+ keys/);
      await command(reloaded, "wait 6");
      // The privacy decision is kept too: no panel, and level 2 is open.
      const ui = await command(reloaded, "ui");
      assert.doesNotMatch(ui, /PrivacyPanel/);
      assert.match(ui, /button Mode1Level2Button\n/);
    } finally {
      await again.close();
    }
  } finally {
    await first.close().catch(() => {});
  }
});

test("IndexedDB refused (a private window): the game plays on and its save-failure alert says progress is not kept", async () => {
  await withGame(async (page) => {
    await waitForGame(page);
    assert.equal(await page.evaluate(() => window.hunt.storageRefused()), true);
    await command(page, "frames 2");
    await tap(page, "PrivacyAcceptButton");
    await command(page, "wait 1");
    const ui = await command(page, "ui");
    assert.match(await command(page, "store"), /store save failed/);
    assert.match(ui, /"Progress not saved"/);
    await command(page, "wait 6");  // the first launch's app-open ad is over it until then
    await screenshot(page, "storage-refused.png");
  }, {
    init: () => {
      Object.defineProperty(window, "indexedDB", {
        configurable: true,
        get: () => ({ open() { throw new DOMException("refused", "InvalidStateError"); } }),
      });
    },
  });
});

test("IndexedDB full in the middle of the game: the game plays on and says progress is not kept", async () => {
  await withGame(async (page) => {
    await waitForGame(page);
    assert.equal(await page.evaluate(() => window.hunt.storageRefused()), false);
    // From now on every write to IndexedDB fails as a full quota does.
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = function () { throw new DOMException("full", "QuotaExceededError"); };
    });
    await command(page, "frames 2");
    await tap(page, "PrivacyAcceptButton");
    await page.waitForFunction(() => window.hunt.storageRefused(), { polling: 50, timeout: 20000 });
    // The next save is refused, and the store's alert tells the player.
    await command(page, "wait 8");
    await command(page, "press SettingsButton");
    await command(page, "slide MusicSlider 0.3");
    await command(page, "frames 3");
    assert.match(await command(page, "store"), /store save failed/);
    assert.match(await command(page, "ui"), /"Progress not saved"/);
  });
});

test("a second tab of the game plays without saving, and the first tab's progress stays whole", async () => {
  const b = await launch();
  try {
    const one = await openGame(b.browser, url);
    await reachMenu(one);
    await winMeadow(one);
    await one.waitForFunction(() => window.hunt.synced(), { polling: 20 });
    const two = await openGame(b.browser, url);
    await waitForGame(two);
    assert.equal(await two.evaluate(() => window.hunt.storageRefused()), true);
    // The second tab starts from the same saved progress but cannot save over it.
    await command(two, "frames 2");
    assert.match(await command(two, "store"), /store key "TotalCash" int 500/);
    await command(two, "wait 6");
    await command(two, "press RewardVideoButton");
    await command(two, "wait 8");
    assert.match(await command(two, "store"), /store save failed|changes not yet saved|up to date/);
    await two.close();
    // A third look, after the second tab: what the first tab saved is there, unchanged.
    const three = await openGame(b.browser, url);
    await waitForGame(three);
    assert.match(await command(three, "store"), /store key "TotalCash" int 500\n/);
  } finally {
    await b.close();
  }
});

test("a session recorded on the page (?record=1) replays under node to the same listing of the store", async () => {
  const { execFileSync } = await import("node:child_process");
  const { mkdtempSync, rmSync } = await import("node:fs");
  const { tmpdir } = await import("node:os");
  await withGame(async (page) => {
    await waitForGame(page);
    await command(page, "frames 2");
    await tap(page, "PrivacyAcceptButton");
    await command(page, "wait 8");
    await tap(page, "SettingsButton");
    await command(page, "wait 1");
    const onPage = (await command(page, "store")).split("\n").filter((l) => / store (start|save|key) /.test(l));
    assert.ok(await page.$("#recording:not([hidden]) #save-recording"), "the page offers to save the recording");
    const recording = await page.evaluate(() => window.hunt.recording());
    assert.match(recording, /^# A session of Hunt/);
    assert.match(recording, /\npress PrivacyAcceptButton\n/);
    assert.match(recording, /\npress SettingsButton\n/);
    const dir = mkdtempSync(join(tmpdir(), "hunt-replay-"));
    try {
      writeFileSync(join(dir, "session.hunt"), recording);
      const replay = execFileSync("node", [join(pageDir, "..", "hunt.js"), "run", join(dir, "session.hunt")],
        { cwd: dir, encoding: "utf8" });
      const replayed = replay.split("\n").filter((l) => / store (start|save|key) /.test(l));
      assert.deepEqual(replayed, onPage);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  }, { query: "?record=1" });
});

test("an outside page (the privacy policy) opens in a new tab of its own", async () => {
  await withGame(async (page) => {
    await waitForGame(page);
    await command(page, "frames 2");
    await tap(page, "PrivacyPolicyButton");
    await command(page, "frames 2");
    const opened = await page.evaluate(() => window.__opened);
    assert.equal(opened.length, 1);
    assert.match(opened[0][0], /^https:\/\/.*privacy/);
    assert.deepEqual(opened[0].slice(1), ["_blank", "noopener"]);
  }, {
    // Nothing leaves this machine: the tab's opening is recorded instead of loading the address.
    init: () => {
      window.__opened = [];
      window.open = (...args) => { window.__opened.push(args); return null; };
    },
  });
});

test("the canvas follows the page's size and the phone's pixel ratio, and touches still land on the buttons", async () => {
  await withGame(async (page) => {
    await waitForGame(page);
    await command(page, "frames 2");
    await page.setViewport({ width: 740, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
      isLandscape: true });
    await command(page, "frames 5");
    assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [1480, 720]);
    await tap(page, "PrivacyAcceptButton");
    await command(page, "frames 5");
    assert.doesNotMatch(await command(page, "ui"), /panel PrivacyPanel/);
  });
});

test("upright, the menu and a level are laid out for the phone's shape and taps land where they look", async () => {
  const width = 412, height = 915;
  const inside = (r) => r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
  await withGame(async (page) => {
    await reachMenu(page);
    const button = await where(page, "Mode1Level1Button");
    assert.ok(inside(button), `the level's button is on the screen: ${JSON.stringify(button)}`);
    // A landscape band squeezed into the width would draw it a fifth of the size.
    assert.ok(button.width > width / 4, `the level's button is drawn at the upright scale: ${JSON.stringify(button)}`);
    await screenshot(page, "menu-upright.png");
    await tap(page, "Mode1Level1Button");
    await command(page, "wait 6.1");
    await tap(page, "BriefingOkButton");
    await command(page, "wait 1");
    await screenshot(page, "level-upright.png");
    assert.ok(inside(await where(page, "PauseButton")), "Pause is on the screen");
    await tap(page, "PauseButton");
    await command(page, "frames 5");
    assert.match(await command(page, "ui"), /panel PausePanel/);
  }, { width, height });
});

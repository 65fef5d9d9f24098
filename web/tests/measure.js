// Figures of the page, not a test: `node web/tests/measure.js` (pin it with taskset to compare machines).
// Prints the time from opening the page to the first frame of the privacy panel, and the frames per second
// of the Meadow at a phone's size (915x412) and at 1600x720, in headless Chromium with SwiftShader.
import { launch, startServer, openGame, waitForGame, command } from "./browser.js";

const { server, url } = await startServer();
try {
  for (const [width, height] of [[915, 412], [1600, 720]]) {
    const b = await launch();
    try {
      const opened = Date.now();
      const page = await openGame(b.browser, url, { width, height });
      await waitForGame(page);
      const firstFrame = Date.now() - opened;
      await command(page, "frames 1");
      await command(page, "press PrivacyAcceptButton");
      await command(page, "wait 7");
      await command(page, "press Mode1Level1Button");
      await command(page, "wait 6.1");
      await command(page, "press BriefingOkButton");
      await command(page, "wait 1");
      const fps = await page.evaluate(() => new Promise((done) => {
        let frames = 0;
        const start = performance.now();
        const count = () => {
          ++frames;
          if (performance.now() - start < 10000) requestAnimationFrame(count);
          else done(frames / ((performance.now() - start) / 1000));
        };
        requestAnimationFrame(count);
      }));
      console.log(`${width}x${height}: first frame ${firstFrame} ms after opening; the Meadow at ${fps.toFixed(1)} fps`);
    } finally {
      await b.close();
    }
  }
} finally {
  server.close();
}

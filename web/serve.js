// Serves the built page (build/web/page) on this machine only: `node web/serve.js [DIR] [--port N]`.
// Prints "serving DIR at http://127.0.0.1:PORT/" once it listens (port 0, the default, takes a free one).
// For a phone on the same network, HUNT_HOST=0.0.0.0 listens on every address (see the README).
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

export function serve(dir, { host = "127.0.0.1", port = 0 } = {}) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    try {
      const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
      const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
      // Nothing outside the page's directory, whatever the address says.
      if (file !== root && !file.startsWith(root + sep)) throw new Error("outside");
      if (!(await stat(file)).isFile()) throw new Error("not a file");
      const body = await readFile(file);
      res.writeHead(200, {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
      });
      res.end(body);
    } catch {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end("not found\n");
    }
  });
  return new Promise((ok, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf("--port");
  const port = at >= 0 ? Number(args.splice(at, 2)[1]) : 0;
  const dir = args[0] || join(fileURLToPath(new URL("..", import.meta.url)), "build", "web", "page");
  const host = process.env.HUNT_HOST || "127.0.0.1";
  const server = await serve(dir, { host, port });
  console.log(`serving ${dir} at http://${host}:${server.address().port}/`);
}

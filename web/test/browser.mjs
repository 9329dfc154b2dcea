// What the browser tests share: a small static server of the staged page
// (RIRAVU_WEB, default build/wasm/web), which also serves this folder's own
// pages under /test/, and Debian's Chromium driven by playwright-core.

import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { execFileSync } from "node:child_process";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = process.env.RIRAVU_WEB ?? fileURLToPath(new URL("../../build/wasm/web", import.meta.url));
const tests = fileURLToPath(new URL(".", import.meta.url));
const types = {
  ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".json": "application/json", ".svg": "image/svg+xml",
};

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch { /* try the next name */ }
  }
  throw new Error("no chromium on PATH (Debian package chromium)");
}

// Starts the server and the browser: { base, browser, missing, close }.
// `missing` lists the paths the server did not have (a favicon 404 shows).
export async function start() {
  const missing = [];
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    const file = path.startsWith("/test/") ? join(tests, path.slice(6)) : join(root, path.endsWith("/") ? `${path}index.html` : path);
    try {
      const body = await readFile(file);
      response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      missing.push(path);
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: chromiumPath(), args: ["--no-sandbox", "--disable-gpu"] });
  return {
    base,
    browser,
    missing,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// The accessibility tree of `page` as Chromium builds it (through the
// DevTools protocol): a list of { role, name, description, invalid,
// disabled, focusable } for the nodes that are not ignored.
export async function accessibilityTree(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  await session.detach();
  const property = (node, name) => node.properties?.find((p) => p.name === name)?.value?.value;
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: n.role?.value ?? "",
    name: n.name?.value ?? "",
    description: n.description?.value ?? "",
    invalid: property(n, "invalid") ?? "false",
    disabled: property(n, "disabled") ?? false,
    focusable: property(n, "focusable") ?? false,
    live: property(n, "live") ?? "",
  }));
}

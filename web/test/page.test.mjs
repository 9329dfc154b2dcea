// The dimension field page in Debian's Chromium, driven by playwright-core:
// typing into the field and reading what a person sees. Serves the staged
// page (RIRAVU_WEB, default build/wasm/web) from a small static server.
// Saves the screenshot docs/web-field.png when RIRAVU_SCREENSHOT names it.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { execFileSync } from "node:child_process";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = process.env.RIRAVU_WEB ?? fileURLToPath(new URL("../../build/wasm/web", import.meta.url));
const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css", ".wasm": "application/wasm", ".json": "application/json" };

let server;
let browser;
let page;
let base;

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch { /* try the next name */ }
  }
  throw new Error("no chromium on PATH (Debian package chromium)");
}

before(async () => {
  server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    try {
      const body = await readFile(join(root, path.endsWith("/") ? `${path}index.html` : path));
      response.writeHead(200, { "content-type": types[extname(path) || ".html"] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: chromiumPath(), args: ["--no-sandbox", "--disable-gpu"] });
  page = await browser.newPage({ viewport: { width: 1000, height: 900 } });
  const errors = [];
  page.on("pageerror", (e) => errors.push(e));
  const start = Date.now();
  await page.goto(base);
  await page.waitForSelector("html[data-ready=true]");
  console.log(`# the page was interactive after ${Date.now() - start} ms`);
  assert.deepEqual(errors, []);
});

after(async () => {
  await browser?.close();
  server?.close();
});

async function type(selector, text) {
  await page.fill(selector, "");
  await page.locator(selector).pressSequentially(text);
}
const seen = (selector) => page.locator(selector).innerText();

test("typing a length shows it in every unit", async () => {
  await type("#length", "5 ft 6 in");
  assert.equal(await seen("#out-feet-inches"), "5' 6\"");
  assert.equal(await seen("#out-mm"), "1676.4 mm");
  assert.equal(await seen("#out-fractional"), "66\"");
  assert.equal(await seen("#out-m"), "1.6764 m");
  assert.equal(await page.getAttribute("#length", "aria-invalid"), "false");
  assert.equal(await page.isVisible("#length-error"), false);
  // The package's default, the field mode: two apostrophes are the inch mark.
  await type("#length", "12''");
  assert.equal(await seen("#out-feet-inches"), "1'");
  assert.equal(await page.isVisible("#length-warning"), false);
});

test("a text that cannot be read marks its span, says why and keeps the last value", async () => {
  await type("#length", "5 ft 6 in");
  await page.fill("#length", "5 fx");  // pasted: typed, "5" would be the last good value
  assert.equal(await page.getAttribute("#length", "aria-invalid"), "true");
  assert.match(await page.getAttribute("#length", "aria-describedby"), /\blength-error\b/);
  assert.equal(await seen("#length-span"), "fx");
  assert.equal(await seen("#length-error"), 'Cannot read this length: unknown unit "fx" at column 3.');
  assert.equal(await seen("#out-feet-inches"), "5' 6\"");  // the last good value
  assert.equal(await page.getAttribute("#length-error", "role"), "alert");
  await page.fill("#length", "5' 13\"");  // a caution: taken, with a warning
  assert.equal(await page.getAttribute("#length", "aria-invalid"), "false");
  assert.equal(await seen("#length-warning"), "Warning: 12 inches or more after feet.");
  assert.equal(await seen("#out-feet-inches"), "6' 1\"");
  await type("#length", "7' 2\"");
  assert.equal(await page.isVisible("#length-warning"), false);
  assert.equal(await page.getAttribute("#length", "aria-invalid"), "false");
  assert.equal(await page.locator("#length-span").count(), 0);
});

test("a settings change changes every text at once", async () => {
  await type("#length", "5 ft 6 in");
  await page.selectOption("#precision", "2");
  assert.equal(await seen("#out-mm"), "1676.40 mm");
  await page.selectOption("#separator", ",");
  await page.waitForFunction(() => document.getElementById("out-mm").textContent === "1676,40 mm");
  assert.equal(await seen("#out-decimal-feet"), "5,5000'");
  await page.selectOption("#separator", ".");
  await page.selectOption("#precision", "1");
  await page.waitForFunction(() => document.getElementById("out-mm").textContent === "1676.4 mm");
  await page.selectOption("#format", "decimal");
  assert.equal(await seen("#out-setting"), "1676.4 mm");
  await type("#length", "100");  // a bare number is in the unit of the decimal format
  assert.equal(await seen("#out-mm"), "100.0 mm");
  await page.selectOption("#format", "feet-inches");
  await page.selectOption("#mode", "strict");
  await type("#length", "5 ft 6 in");
  assert.equal(await page.getAttribute("#length", "aria-invalid"), "true");
  await page.selectOption("#mode", "field");
  assert.equal(await page.getAttribute("#length", "aria-invalid"), "false");
});

test("the area, angle and scale fields", async () => {
  await type("#area", "2 sq ft");
  assert.match(await seen("#area-out"), /^2 ft²/);
  await type("#angle", "45");
  assert.match(await seen("#angle-out"), /^45\.0°/);
  await page.selectOption("#angle-as", "pitch");
  await type("#angle", "12");
  assert.match(await seen("#angle-out"), /^45\.0° · pitch 12\.00 in 12$/);
  await page.selectOption("#angle-as", "degrees");
  await type("#scale", "1/4\" = 1'-0\"");
  assert.equal(await seen("#scale-out"), "1/4\" = 1'-0\" · 1:48");
  await type("#scale", "1:0x");
  assert.equal(await page.getAttribute("#scale", "aria-invalid"), "true");
});

test("the cut list converts line by line, marks bad lines and totals the rest", async () => {
  await page.fill("#list", "8' 1 1/2\"\n6 ft 2 in\n\n1200 mm\n5 fx\n3' 4\"");
  const lines = await page.locator("#list-out li").allInnerTexts();
  assert.equal(lines.length, 5);
  assert.equal(lines[0], "8' 1 1/2\" → 2476.5 mm");
  assert.equal(await page.locator("#list-out li.bad").count(), 1);
  assert.match(await page.locator("#list-out li.bad").innerText(), /^5 fx — unknown unit "fx" at column 3$/);
  assert.equal(await page.locator("#list-out li.bad").getAttribute("value"), "5");
  assert.equal(await seen("#list-total"), "Total of 4 lengths: 6572.1 mm (~ 21' 6 3/4\"); 1 line not read");
});

test("a narrow screen, and the screenshot", async () => {
  await page.setViewportSize({ width: 360, height: 800 });
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(overflow <= 0, `the page is ${overflow} px wider than a 360 px screen`);
  await page.setViewportSize({ width: 1000, height: 900 });
  await page.fill("#list", "8' 1 1/2\"\n6 ft 2 in\n1200 mm\n5 fx\n3' 4\"");
  await type("#angle", "4:12");
  await type("#scale", "1/4\" = 1'-0\"");
  await type("#area", "120 sq ft");
  await type("#length", "5 ft 6 in");
  await page.fill("#length", "5 fx");
  if (process.env.RIRAVU_SCREENSHOT) await page.screenshot({ path: process.env.RIRAVU_SCREENSHOT, fullPage: true });
});

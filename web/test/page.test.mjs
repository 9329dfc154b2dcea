// The dimension field page in Debian's Chromium, driven by playwright-core:
// what a person meets, from a metric user's first entry to a 10,000-line
// paste into the cut list. Serves the staged page (RIRAVU_WEB, default
// build/wasm/web). With RIRAVU_SCREENSHOTS naming a folder (docs/), saves
// web-wide.png, web-narrow.png, web-error.png, web-cut-list.png and
// web-dark.png there:
//   cd web && RIRAVU_SCREENSHOTS=../docs node --test test/page.test.mjs

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { start, accessibilityTree } from "./browser.mjs";

let session;
const errors = [];
const shots = process.env.RIRAVU_SCREENSHOTS;

before(async () => {
  session = await start();
});

after(async () => {
  assert.deepEqual(errors, []);
  assert.deepEqual(session.missing, [], "every file the page asked for was there (the favicon too)");
  await session?.close();
});

// A fresh visitor: a new context (no stored settings) in `locale`.
async function visit(locale = "en-US", options = {}) {
  const context = await session.browser.newContext({ viewport: { width: 1100, height: 900 }, locale, ...options });
  const page = await context.newPage();
  page.on("pageerror", (e) => errors.push(e));
  const started = Date.now();
  await page.goto(session.base);
  await page.waitForSelector("html[data-ready=true]");
  page.interactive = Date.now() - started;
  return page;
}

const seen = (page, selector) => page.locator(selector).innerText();
async function enter(page, id, text) {
  await page.locator(`#${id} input`).fill(text);
  await page.locator(`#${id} input`).press("Enter");
}

test("a metric user's first entry is in millimetres, said plainly", async () => {
  const page = await visit("de-DE");
  console.log(`# the page was interactive after ${page.interactive} ms`);
  assert.equal(await page.inputValue("#units"), "mm");
  assert.equal(await seen(page, "#units-note"), "A plain number is read in these units: 1200 means 1200 mm.");
  await enter(page, "length", "1200");
  assert.equal(await page.locator("#length input").inputValue(), "1200 mm");
  assert.equal(await seen(page, "#out-mm"), "1200.0 mm");
  assert.equal(await seen(page, "#out-m"), "1.2000 m");
  await enter(page, "length", "1 m 20 cm");
  assert.equal(await page.locator("#length input").inputValue(), "1200 mm");
  await page.context().close();
});

test("an imperial user's page: feet and inches, every unit shown, the new formats", async () => {
  const page = await visit("en-US");
  assert.equal(await page.inputValue("#units"), "feet-inches");
  await enter(page, "length", "5 ft 6 in");
  assert.equal(await page.locator("#length input").inputValue(), "5' 6\"");
  assert.equal(await seen(page, "#out-mm"), "1676.4 mm");
  assert.equal(await seen(page, "#out-fractional"), "66\"");
  assert.equal(await seen(page, "#out-engineering"), "5' 6.00\"");
  assert.equal(await seen(page, "#units-note"), "A plain number is read in these units: 1200 means 100'.");
  // The package's default, the field mode: two apostrophes are the inch mark.
  await enter(page, "length", "12''");
  assert.equal(await seen(page, "#out-feet-inches"), "1'");
  for (const [units, text] of [["engineering", "1' 0.00\""], ["usft", "~ 1.00 ft (US)"], ["station-100ft", "0+01.00"],
    ["m", "~ 0.305 m"], ["scientific", "~ 3.05E+02 mm"]]) {
    await page.selectOption("#units", units);
    await page.waitForFunction((t) => document.querySelector("#length").shadowRoot.querySelector("input").value === t, text);
  }
  await page.context().close();
});

test("a bad text shows its error on commit and keeps the value; the reading chooser", async () => {
  const page = await visit("en-US");
  await enter(page, "length", "5 ft 6 in");
  await page.locator("#length input").fill("5 fx");
  assert.equal(await seen(page, "#length .error"), "");  // typing: no error yet
  await page.locator("#length input").press("Enter");
  assert.equal(await seen(page, "#length .error"), 'Unknown unit "fx" at column 3.');
  assert.equal(await seen(page, "#length mark"), "fx");
  assert.equal(await page.locator("#length input").getAttribute("aria-invalid"), "true");
  assert.equal(await seen(page, "#out-feet-inches"), "5' 6\"");  // the committed value
  await page.locator("#length input").press("Escape");
  assert.equal(await page.locator("#length input").inputValue(), "5' 6\"");
  await page.selectOption("#mode", "strict");
  await enter(page, "length", "5 ft 6 in");
  assert.match(await seen(page, "#length .error"), /strict reader/);
  await page.selectOption("#mode", "field");
  await enter(page, "length", "5 ft 6 in");
  assert.equal(await seen(page, "#length .error"), "");
  await page.context().close();
});

test("settings are remembered between visits; the decimal mark", async () => {
  const page = await visit("en-US");
  await page.selectOption("#units", "cm");
  await page.selectOption("#precision", "2");
  await page.selectOption("#separator", ",");
  await page.selectOption("#angle-format", "dms");
  await page.waitForFunction(() => document.getElementById("out-mm").textContent.includes(","));
  await page.reload();
  await page.waitForSelector("html[data-ready=true]");
  assert.equal(await page.inputValue("#units"), "cm");
  assert.equal(await page.inputValue("#precision"), "2");
  assert.equal(await page.inputValue("#separator"), ",");
  assert.equal(await page.inputValue("#angle-format"), "dms");
  await enter(page, "length", "1,5 m");
  assert.equal(await page.locator("#length input").inputValue(), "150,00 cm");
  await page.context().close();
});

test("the angle field reads as the package reads, and writes in the chosen format", async () => {
  const page = await visit("en-US");
  const packageValue = await page.evaluate(async () => (await import("/riravu/index.js")).readAngle("4/12"));
  await enter(page, "angle", "4/12");
  assert.equal(await page.evaluate(() => document.getElementById("angle").valueAsNumber), packageValue);
  assert.equal(await seen(page, "#angle-pitch"), "4/12");
  assert.equal(await seen(page, "#angle-degrees"), "~ 18.4°");
  for (const [format, text] of [["dms", "~ 18°26'06\""], ["grade", "~ 33.33%"], ["pitch", "4/12"], ["bearing", "~ N 71°33'54\" E"]]) {
    await page.selectOption("#angle-format", format);
    await page.waitForFunction((t) => document.querySelector("#angle").shadowRoot.querySelector("input").value === t, text);
  }
  await enter(page, "angle", "N 45°30' E");
  assert.equal(await page.locator("#angle input").inputValue(), "N 45°30'00\" E");
  await enter(page, "area", "2 sq ft");
  assert.match(await seen(page, "#area-out"), /^2 ft² · 0\.19 m²$/);
  await enter(page, "scale", "1:48");
  assert.equal(await seen(page, "#scale-out"), "1/4\" = 1'-0\" · 1:48");
  await page.context().close();
});

test("the cut list: parts, quantities, a total, bad lines, CSV", async () => {
  const page = await visit("en-US", { permissions: ["clipboard-read", "clipboard-write"] });
  await page.fill("#list", "part\tlength\tqty\nRail\t8' 1 1/2\"\t2\nStile\t6 ft 2 in\t4\n\nShelf\t1200 mm\t3\nBrace\t5 fx\t2\n3' 4\"");
  const rows = await page.locator("#list-rows .row").allInnerTexts();
  assert.equal(rows.length, 5);
  assert.deepEqual(rows[0].split(/\s*\n\s*|\t/), ["2", "Rail", "8' 1 1/2\"", "2", "8' 1 1/2\""]);
  assert.equal(await page.locator("#list-rows .row.bad").count(), 1);
  assert.match(await page.locator("#list-rows .row.bad").innerText(), /unknown unit "fx" at column 3/);
  // 2 × 97.5 + 4 × 74 + 3 × 47.244 + 40 = 672.73 inches.
  assert.equal(await seen(page, "#list-total"), "Total: 10 pieces, ~ 56' 3/4\" (~ 17.087 m); 1 line not read");
  await page.click("#copy-csv");
  const csv = await page.evaluate(() => navigator.clipboard.readText());
  const lines = csv.trimEnd().split("\r\n");
  assert.equal(lines[0], "part,typed,qty,length,line total,problem");
  assert.equal(lines[1], "Rail,\"8' 1 1/2\"\"\",2,\"8' 1 1/2\"\"\",\"16' 3\"\"\",");
  assert.equal(lines[4], "Brace,5 fx,2,,,\"unknown unit \"\"fx\"\" at column 3\"");
  assert.equal(lines.at(-1), "total,,10,,\"~ 56' 3/4\"\"\",");
  await page.context().close();
});

test("a 10,000-line paste is shown to the last line in under 300 ms", async () => {
  const page = await visit("en-US");
  const lines = [];
  for (let i = 0; i < 10000; i++) lines.push(`Part ${i + 1}\t${(i % 97) + 1}' ${i % 12} ${i % 2 ? "1/2" : ""}"\t${(i % 5) + 1}`);
  const text = lines.join("\n");
  await page.locator("#list").focus();
  const ms = await page.evaluate(async (t) => {
    const list = document.getElementById("list");
    const startedAt = performance.now();
    list.value = t;  // as a paste leaves it
    list.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertFromPaste" }));
    const scroll = document.getElementById("list-scroll");
    scroll.scrollTop = scroll.scrollHeight;
    scroll.dispatchEvent(new Event("scroll"));
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    return performance.now() - startedAt;
  }, text);
  console.log(`# a 10,000-line paste took ${ms.toFixed(0)} ms to the last line shown`);
  const last = page.locator("#list-rows .row[aria-rowindex='10001']");
  assert.equal(await last.isVisible(), true);
  assert.match(await last.innerText(), /^10000\s+Part 10000/);
  assert.match(await seen(page, "#list-total"), /^Total: 30000 pieces, /);
  assert.ok(ms < 300, `the paste took ${ms} ms`);
  await page.context().close();
});

test("labels and roles in the accessibility tree; no horizontal scrolling at 360 px; dark mode", async () => {
  const page = await visit("en-US");
  const tree = await accessibilityTree(page);
  const unnamed = tree.filter((n) => ["textbox", "spinbutton", "combobox", "button", "table", "link"].includes(n.role) && n.name === "");
  assert.deepEqual(unnamed, []);
  for (const name of ["Type a length", "Type an angle", "Area", "Drawing scale"]) {
    assert.ok(tree.some((n) => (n.role === "spinbutton" || n.role === "textbox") && n.name === name), name);
  }
  assert.ok(tree.some((n) => n.role === "table" && n.name === "Pieces of the cut list"));
  assert.equal(tree.some((n) => n.role === "alert"), false);
  await page.setViewportSize({ width: 360, height: 800 });
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
  assert.ok(overflow <= 0, `the page is ${overflow} px wider than a 360 px screen`);
  if (shots) await page.screenshot({ path: join(shots, "web-narrow.png"), fullPage: true });
  await page.context().close();
  const dark = await visit("en-US", { colorScheme: "dark" });
  const background = await dark.evaluate(() => getComputedStyle(document.body).backgroundColor);
  assert.equal(background, "rgb(18, 21, 25)");
  if (shots) await dark.screenshot({ path: join(shots, "web-dark.png"), fullPage: true });
  await dark.context().close();
});

test("the screenshots", { skip: !shots }, async () => {
  const page = await visit("en-US");
  await enter(page, "length", "5' 6 1/2\"");
  await enter(page, "angle", "4/12");
  await page.screenshot({ path: join(shots, "web-wide.png"), fullPage: true });
  await page.locator("#length input").fill("5 fx");
  await page.locator("#length input").press("Enter");
  await page.locator("section").first().screenshot({ path: join(shots, "web-error.png") });
  await page.locator(".panel.cut").screenshot({ path: join(shots, "web-cut-list.png") });
  await page.context().close();
});

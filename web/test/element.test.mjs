// <riravu-length-input> (riravu/element) in Debian's Chromium, in a plain
// HTML form of its own (test/element.html): typing key by key, commit,
// Escape, the arrows, form submission and validity, form.reset(), events
// and what the accessibility tree shows.

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { start, accessibilityTree } from "./browser.mjs";

let session;
let page;
const errors = [];

before(async () => {
  session = await start();
  page = await session.browser.newPage({ viewport: { width: 800, height: 700 } });
  page.on("pageerror", (e) => errors.push(e));
  await page.goto(`${session.base}test/element.html`);
  await page.waitForSelector("html[data-ready=true]");
});

after(async () => {
  assert.deepEqual(errors, []);
  await session?.close();
});

const field = (id) => page.locator(`#${id} input`);
const errorOf = (id) => page.locator(`#${id} .error`).innerText();
const hintOf = (id) => page.locator(`#${id} .hint`).innerText();
const prop = (id, name) => page.evaluate(([i, n]) => document.getElementById(i)[n], [id, name]);
// The package's own reading of `text`, for comparison.
const readIn = (fn, text, options) => page.evaluate(async ([f, t, o]) => {
  const riravu = await import("/riravu/index.js");
  return riravu[f](t, o);
}, [fn, text, options]);

async function clear(id) {
  await field(id).fill("");
  await field(id).press("Enter");
}

test("typing a correct text key by key shows no error at any keystroke, even after a pause", async () => {
  const texts = ["1 m 20 cm", "6-1/2\"", "5' 6 1/2\"", "5 ft 6 in", "2' 3-1/4\"", "1200 mm", "12'-6\"", "1 1/2 in",
    "-3' 2\"", "5 feet 6 inches", "2 m 5 mm", "0.75 m", "3/4\"", "1 yd"];
  for (const text of texts) {
    await clear("width");
    for (const key of text) {
      await field("width").press(key === " " ? "Space" : key);
      await page.waitForTimeout(110);  // past the element's pause of 80 ms
      const shown = await errorOf("width");
      assert.equal(shown, "", `"${text}": an error while typing, after "${await field("width").inputValue()}": ${shown}`);
      assert.equal(await field("width").getAttribute("aria-invalid"), "false");
      assert.match(await hintOf("width"), /^(|Keep typing…)$/);
    }
    await field("width").press("Enter");
    assert.equal(await errorOf("width"), "");
    assert.equal(await prop("width", "valueAsNumber"), await readIn("readLength", text), text);
  }
});

test("a bad text shows its error on commit, with its span, and blocks the form", async () => {
  const cases = [
    ["5 fx", 'Unknown unit "fx" at column 3.', "fx"],
    ["1,200 mm", /"," at column 2\.$/, ","],
    ["3/", /^Incomplete at column 3\.$/, ""],
    ["5' -", /^Incomplete at column 5\.$/, ""],
    ["12 ft 1/0", /^Zero denominator/, null],
  ];
  for (const [text, message, span] of cases) {
    await field("width").fill("5 ft");
    await field("width").press("Enter");
    await field("width").fill(text);
    // Pasted, not yet committed: no error shown (some show after the pause).
    await field("width").press("Enter");
    const shown = await errorOf("width");
    if (typeof message === "string") assert.equal(shown, message, text);
    else assert.match(shown, message, text);
    assert.equal(await field("width").getAttribute("aria-invalid"), "true");
    if (span !== null) assert.equal(await page.locator("#width mark").innerText(), span, text);
    // The last committed value stays; the form is blocked with the reason.
    assert.equal(await prop("width", "value"), "60");
    assert.equal(await prop("width", "validationMessage"), shown);
    assert.equal(await page.evaluate(() => document.getElementById("width").validity.customError), true);
    assert.equal(await page.evaluate(() => document.getElementById("form").checkValidity()), false);
  }
  // Typing again takes the error away until the pause or the commit: the
  // status region is not updated at every key.
  await field("width").fill("1,200 mm");
  await field("width").press("Enter");
  const shown = await errorOf("width");
  await field("width").press("End");
  await field("width").press("Space");
  assert.equal(await errorOf("width"), "");
  assert.equal(await field("width").getAttribute("aria-invalid"), "false");
  await page.waitForTimeout(200);
  assert.equal(await errorOf("width"), shown);
  await field("width").fill("5 ft 6 in");
  assert.equal(await errorOf("width"), "");
  assert.equal(await page.locator("#width mark").count(), 0);
});

test("a more than unfinished text shows its error after a pause, an unfinished one a hint", async () => {
  await clear("width");
  await field("width").pressSequentially("1,2");
  await page.waitForTimeout(200);
  assert.match(await errorOf("width"), /"," at column 2\.$/);
  await clear("width");
  await field("width").pressSequentially("5' 6 1/");
  await page.waitForTimeout(200);
  assert.equal(await errorOf("width"), "");
  assert.equal(await hintOf("width"), "Keep typing…");
  await field("width").press("Enter");
  assert.match(await errorOf("width"), /^Incomplete/);
});

test("Enter writes the value back; Escape restores the last committed value", async () => {
  await field("width").fill("5 ft 6 in");
  await field("width").press("Enter");
  assert.equal(await field("width").inputValue(), "5' 6\"");
  assert.equal(await prop("width", "value"), "66");
  await field("depth").fill("1 m 20 cm");
  await field("depth").press("Enter");
  assert.equal(await field("depth").inputValue(), "1200.0 mm");
  await field("depth").fill("1200");  // a bare number is in the unit
  await field("depth").press("Enter");
  assert.equal(await prop("depth", "valueAsNumber"), 1200 / 25.4);
  await field("width").fill("7 ft 2");
  await field("width").press("Escape");
  assert.equal(await field("width").inputValue(), "5' 6\"");
  assert.equal(await prop("width", "value"), "66");
  await field("width").fill("5 fx");
  await field("width").press("Enter");
  await field("width").press("Escape");
  assert.equal(await field("width").inputValue(), "5' 6\"");
  assert.equal(await errorOf("width"), "");
  assert.equal(await field("width").getAttribute("aria-invalid"), "false");
  // Leaving the field commits too.
  await field("width").fill("6 ft");
  await field("depth").focus();
  assert.equal(await field("width").inputValue(), "6'");
  assert.equal(await prop("width", "value"), "72");
});

test("the arrows step by the precision's step, Shift by a larger one", async () => {
  await field("width").fill("5' 6\"");
  await field("width").press("Enter");
  await field("width").press("ArrowUp");
  assert.equal(await field("width").inputValue(), "5' 6 1/16\"");
  await field("width").press("Shift+ArrowUp");
  assert.equal(await field("width").inputValue(), "5' 7\"");
  await field("width").press("ArrowDown");
  assert.equal(await field("width").inputValue(), "5' 6 15/16\"");
  assert.equal(await prop("width", "valueAsNumber"), 66 + 15 / 16);
  await field("depth").fill("100 mm");
  await field("depth").press("Enter");
  await field("depth").press("ArrowDown");
  assert.equal(await field("depth").inputValue(), "99.9 mm");
  await field("depth").press("Shift+ArrowUp");  // to the next whole millimetre
  assert.equal(await field("depth").inputValue(), "100.0 mm");
  await field("depth").press("Shift+ArrowUp");
  assert.equal(await field("depth").inputValue(), "101.0 mm");
  // A value off the step snaps to it first, as spin fields do.
  await field("depth").fill("100.04 mm");
  await field("depth").press("ArrowUp");
  assert.equal(await field("depth").inputValue(), "100.1 mm");
  await field("slope").fill("30");
  await field("slope").press("Enter");
  await field("slope").press("ArrowUp");
  assert.equal(await field("slope").inputValue(), "30.1");
});

test("input and change events carry the value, the text and a caution", async () => {
  await field("width").fill("5 ft");
  await field("width").press("Enter");
  await page.evaluate(() => { window.events = []; });
  await field("width").fill("5' 13\"");
  await field("width").press("Enter");
  const events = await page.evaluate(() => window.events.filter((e) => e.id === "width"));
  const input = events.find((e) => e.type === "input");
  assert.equal(input.value, 73);
  assert.equal(input.text, "5' 13\"");
  assert.equal(input.caution, "inchesOverFoot");
  assert.equal(input.cautionMessage, "\"5' 13\"\": 12 inches or more after feet");
  const change = events.filter((e) => e.type === "change");
  assert.equal(change.length, 1);
  assert.equal(change[0].value, 73);
  assert.equal(change[0].text, "6' 1\"");
  // A commit that changes nothing sends no change.
  await field("width").press("Enter");
  assert.equal((await page.evaluate(() => window.events.filter((e) => e.type === "change"))).length, 1);
});

test("form submission carries the values; required and disabled; form.reset() restores the defaults", async () => {
  await field("width").fill("5 ft");
  await field("depth").fill("1200");
  await field("slope").fill("4/12");
  await page.click("#save");
  const sent = await page.evaluate(() => window.submitted.at(-1));
  assert.equal(sent.width, "60");
  assert.equal(Number(sent.depth), 1200 / 25.4);
  assert.equal(Number(sent.slope), await readIn("readAngle", "4/12"));
  assert.equal("off" in sent, false);  // disabled: not sent
  assert.equal(await field("off").isDisabled(), true);
  const count = await page.evaluate(() => window.submitted.length);
  // A bad text blocks the submission, with the reason.
  await field("width").fill("5 fx");
  await page.click("#save");
  assert.equal(await page.evaluate(() => window.submitted.length), count);
  assert.equal(await prop("width", "validationMessage"), 'Unknown unit "fx" at column 3.');
  // Required and empty: valueMissing.
  await field("width").fill("");
  await page.click("#save");
  assert.equal(await page.evaluate(() => window.submitted.length), count);
  assert.equal(await page.evaluate(() => document.getElementById("width").validity.valueMissing), true);
  assert.equal(await prop("width", "validationMessage"), "Enter a length.");
  await page.evaluate(() => document.getElementById("form").reset());
  assert.equal(await field("width").inputValue(), "5' 6\"");
  assert.equal(await prop("width", "value"), "66");
  assert.equal(await field("depth").inputValue(), "");
  assert.equal(await prop("depth", "value"), "");
  assert.equal(await page.evaluate(() => document.getElementById("form").checkValidity()), true);
  await page.click("#save");
  const reset = await page.evaluate(() => window.submitted.at(-1));
  assert.deepEqual(reset, { width: "66", depth: "", slope: "" });
});

test("settings and attributes: format, unit, precision, decimal separator", async () => {
  await page.evaluate(() => { document.getElementById("depth").valueAsNumber = 66.5; });
  assert.equal(await field("depth").inputValue(), "1689.1 mm");
  await page.evaluate(() => { document.getElementById("depth").settings = { format: "engineering", dash: true }; });
  assert.equal(await field("depth").inputValue(), "5'-6.5\"");  // precision="1" still applies
  await page.evaluate(async () => {
    const depth = document.getElementById("depth");
    depth.settings = {};
    depth.setAttribute("decimal-separator", ",");
    await depth.ready;
  });
  assert.equal(await field("depth").inputValue(), "1689,1 mm");
  await field("depth").fill("1,5 m");
  await field("depth").press("Enter");
  assert.equal(await field("depth").inputValue(), "1500,0 mm");
  await page.evaluate(async () => {
    const depth = document.getElementById("depth");
    depth.removeAttribute("decimal-separator");
    await depth.ready;
  });
  assert.equal(await field("depth").inputValue(), "1500.0 mm");
});

test("the accessibility tree: labels, roles, invalid and the error as the description", async () => {
  await field("width").fill("5 fx");
  await field("width").press("Enter");
  const tree = await accessibilityTree(page);
  const spin = (name) => tree.find((n) => n.role === "spinbutton" && n.name === name);
  for (const name of ["Width", "Depth", "Roof slope", "Disabled length"]) assert.ok(spin(name), `a spinbutton named ${name}`);
  assert.equal(spin("Width").invalid, "true");
  assert.match(spin("Width").description, /Unknown unit "fx" at column 3\./);
  assert.equal(spin("Depth").invalid, "false");
  assert.equal(spin("Disabled length").disabled, true);
  // No control without a name, and the error region is polite, not an alert.
  const unnamed = tree.filter((n) => ["textbox", "spinbutton", "button", "combobox"].includes(n.role) && n.name === "");
  assert.deepEqual(unnamed, []);
  assert.equal(tree.some((n) => n.role === "alert"), false);
  assert.ok(tree.some((n) => n.role === "status" && n.live === "polite"));
  // Keyboard only: Tab goes into each field and shows the focus ring.
  await page.focus("#width");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "depth");
  const ring = await page.evaluate(() => getComputedStyle(document.getElementById("depth").shadowRoot.querySelector(".field")).outlineStyle);
  assert.equal(ring, "solid");
  await field("width").fill("5 ft");
  await field("width").press("Enter");
});

test("leaving a field or pressing Enter without typing keeps the value its rounded text stands for", async () => {
  await page.evaluate(() => { document.getElementById("depth").valueAsNumber = 12.01; });
  assert.equal(await field("depth").inputValue(), "~ 305.1 mm");
  await field("depth").focus();
  await field("depth").press("Enter");
  await field("width").focus();
  assert.equal(await prop("depth", "valueAsNumber"), 12.01);
  assert.equal(await field("depth").inputValue(), "~ 305.1 mm");
});

test("liveValue is the committed value while its (rounded) text stands", async () => {
  await page.evaluate(() => { document.getElementById("depth").valueAsNumber = 12.01; });
  assert.equal(await prop("depth", "liveValue"), 12.01);
  await field("depth").fill("305 mm");
  assert.equal(await prop("depth", "liveValue"), 305 / 25.4);
  assert.equal(await prop("depth", "valueAsNumber"), 12.01);
  await field("depth").press("Enter");
});

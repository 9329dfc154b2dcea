// The package against the C++ riravu tool (same texts, same bits), its
// errors, its list calls against one-by-one calls, and its memory over
// many calls. Run with node --test after the wasm build.

import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import * as riravu from "../index.js";
import { cases } from "./tool_cases.mjs";
import { askTool } from "./make_tool_answers.mjs";

const {
  formatLength, parseLength, readLength, tryReadLength, formatArea, readArea, formatVolume, readVolume,
  formatAngle, readAngle, formatScale, readScale, formatLengths, readLengths, ReadError, version,
} = riravu;

// The native tool when one is built (RIRAVU_TOOL), else its recorded answers.
const tool = process.env.RIRAVU_TOOL;
const live = tool !== undefined && existsSync(tool);
const recorded = JSON.parse(readFileSync(new URL("./tool_answers.json", import.meta.url), "utf8"));

function sameBits(a, b) {
  const x = new Float64Array([a, b]);
  const u = new BigUint64Array(x.buffer);
  return u[0] === u[1];
}

test(`the package gives the tool's answers (${live ? tool : "recorded answers"})`, () => {
  cases.forEach((c, k) => {
    const answer = live ? askTool(tool, c) : recorded[k];
    const call = riravu[c.call];
    const errors = [...answer.stderr];
    c.inputs.forEach((input, i) => {
      const expected = answer.stdout[i];
      const where = `${c.tool.join(" ")} ${JSON.stringify(c.settings)} ${JSON.stringify(input)}`;
      if (c.tool[1] === "format") {
        assert.equal(call(Number(input), c.settings), expected, where);
        return;
      }
      if (c.tool[1] === "parse" && input.trim() === "") {
        // The tool copies a blank line as it is, perhaps with a warning.
        if (errors[0]?.startsWith(`riravu: warning: "${input}":`)) errors.shift();
        return;
      }
      const settings = c.call === "readAngle" || c.call === "readScale" ? { mode: c.settings.mode } : c.settings;
      let value;
      try {
        value = call(input, settings);
      } catch (error) {
        assert.ok(error instanceof ReadError, where);
        assert.equal(expected, "", where);
        assert.equal(`riravu: ${error.message}`, errors.shift(), where);
        return;
      }
      if (c.call === "parseLength" && Number.isNaN(value)) {
        assert.equal(expected, "", where);
        assert.match(errors.shift(), /^riravu: cannot read /, where);
        return;
      }
      assert.ok(expected !== "" && Number.isFinite(value) ? sameBits(value, Number(expected)) : false,
                `${where}: ${value} vs ${expected} ${errors[0] ?? ""}`);
      if (c.call !== "parseLength") {
        // A caution is the tool's warning, in the same words.
        const reading = riravu[`tryR${c.call.slice(1)}`](input, settings);
        if (reading.caution !== "none") {
          assert.equal(errors.shift(), `riravu: warning: "${input}": ${reading.cautionText}`, where);
        }
      }
    });
    assert.deepEqual(errors, [], `${c.tool.join(" ")} ${JSON.stringify(c.settings)}: the tool said more`);
  });
});

test("the examples of the package's documentation", () => {
  assert.equal(formatLength(66.5), "5' 6 1/2\"");
  assert.equal(formatLength(12.5, { format: "decimal", unit: "mm", precision: 1 }), "317.5 mm");
  assert.equal(readLength("5 ft 6 in"), 66);
  assert.equal(readLength("5 ft 6 in", { mode: "field" }), 66);
  assert.equal(formatLength(66, { format: "decimal", unit: "mm", precision: 1 }), "1676.4 mm");
  assert.equal(formatLength(66), "5' 6\"");
  assert.equal(formatScale(1 / 48, { architectural: true }), "1/4\" = 1'-0\"");
  assert.equal(formatScale(1 / 48), "1:48");
  assert.equal(readScale("1/4\" = 1'-0\""), 1 / 48);
  assert.equal(formatArea(288), "2 ft²");
  assert.equal(readArea("2 sq ft"), 288);
  assert.equal(readVolume("1 ft³"), 1728);
  assert.equal(formatVolume(1728), "1 ft³");
  assert.equal(readAngle("45"), 0.7853981633974485);
  assert.equal(formatAngle(Math.PI / 4), "45.0");
  assert.equal(parseLength("5' 6\""), 66);
  assert.ok(Number.isNaN(parseLength("5 ft 6 in")));
  assert.equal(version, JSON.parse(readFileSync(new URL("../package.json", import.meta.url))).version);
  // The field mode and the cautions.
  assert.equal(readLength("12''", { mode: "field" }), 12);
  assert.equal(readLength("12''"), 144);
  assert.equal(readLength("5' 6\" - 2\""), 64);
  for (const text of ["", "~", "-", "3/", "6 1/", "5' -", "1'-", "5 +"]) {
    assert.throws(() => readLength(text, { mode: "field" }), { code: "incomplete", codeNumber: 18, position: text.length }, text);
  }
  assert.equal(readAngle("4/12", { mode: "field" }), Math.atan(4 / 12));
  const caution = tryReadLength("5' 13\"");
  assert.deepEqual([caution.ok, caution.value, caution.caution, caution.cautionText], [true, 73, "inchesOverFoot", "12 inches or more after feet"]);
  assert.deepEqual(readLengths(["5' 13\"", "1'"]).cautions, [{ index: 0, caution: "inchesOverFoot", cautionText: "12 inches or more after feet" }]);
  assert.equal(readArea("120 SF"), 120 * 144);
  // A unit alone means the decimal format, at two decimals by default.
  assert.equal(formatLength(60, { unit: "mm" }), "1524.00 mm");
  assert.equal(formatLength(66.5, { format: "decimal" }), "66.50\"");
});

test("a text that cannot be read: ReadError with the tool's message and fields", () => {
  assert.throws(() => readLength("5 fx"), (e) => {
    assert.ok(e instanceof ReadError && e instanceof Error);
    assert.equal(e.name, "ReadError");
    assert.equal(e.message, 'cannot read "5 fx" as a length: unknown unit "fx" at 3');
    assert.deepEqual({ position: e.position, column: e.column, length: e.length, reason: e.reason, code: e.code, codeNumber: e.codeNumber, text: e.text },
                     { position: 2, column: 3, length: 2, reason: "unknown unit", code: "unknownUnit", codeNumber: riravu.ReadCode.unknownUnit, text: "5 fx" });
    return true;
  });
  assert.deepEqual(tryReadLength("5 fx"), {
    ok: false, value: 0, position: 2, column: 3, length: 2, reason: "unknown unit", code: "unknownUnit",
    codeNumber: 2, caution: "none", cautionText: "",
  });
  assert.deepEqual(tryReadLength("5 ft 6 in"), {
    ok: true, value: 66, position: 0, column: 0, length: 0, reason: "", code: "ok", codeNumber: 0,
    caution: "none", cautionText: "",
  });
  // Columns count code points; positions UTF-16 units.
  const emoji = tryReadLength("😀 5 ft");
  assert.deepEqual([emoji.position, emoji.column, emoji.length], [0, 1, 2]);
  const after = tryReadLength("5 ft 😀");
  assert.deepEqual([after.position, after.column], [5, 6]);
  assert.throws(() => readArea("2 ft³"), { name: "ReadError", code: "notAreaUnit", message: /as an area: not an area unit/ });
  assert.throws(() => readVolume("2 sq ft"), { code: "notVolumeUnit", message: /as a volume/ });
  assert.throws(() => readAngle("x"), { message: /as an angle/ });
  assert.throws(() => readScale("-1:2"), { code: "negativeScale", message: /as a scale: negative scale/ });
  // A long text is cut in the message as the tool cuts it.
  const long = `${"1".repeat(100)} fx`;
  assert.throws(() => readLength(long), { message: `cannot read "${"1".repeat(80)}"... as a length: unknown unit "fx" at 102` });
  assert.throws(() => readLength("5\tfx\n"), { message: 'cannot read "5\\tfx\\n" as a length: unknown unit "fx" at 3' });
  for (const name of Object.keys(riravu.ReadCode)) assert.equal(typeof riravu.ReadCode[name], "number");
  assert.equal(riravu.ReadCode.incomplete, 18);
});

test("bad arguments throw a TypeError or RangeError naming them", () => {
  const cases = [
    [() => formatLength("66.5"), TypeError, /formatLength: the value must be a number, not a string/],
    [() => formatLength(), TypeError, /not a undefined/],
    [() => formatLength(1, { fromat: "decimal" }), TypeError, /unknown option "fromat"/],
    [() => formatLength(1, { format: "metric" }), RangeError, /option format "metric" is not one of/],
    [() => formatLength(1, { format: 3 }), TypeError, /option format must be a string/],
    [() => formatLength(1, { unit: "furlong" }), RangeError, /option unit "furlong"/],
    [() => formatLength(1, { precision: 10 }), RangeError, /precision must be a whole number from 0 to 9/],
    [() => formatLength(1, { precision: 1.5 }), RangeError, /precision/],
    [() => formatLength(1, { precision: "2" }), TypeError, /precision must be a number/],
    [() => formatLength(1, { precision: 7 }), RangeError, /beyond sixty-fourths/],
    [() => formatLength(1, { suppressUnits: 1 }), TypeError, /suppressUnits must be true or false/],
    [() => formatLength(1, null), TypeError, /options must be an object, not null/],
    [() => formatLength(1, "decimal"), TypeError, /options must be an object/],
    [() => formatArea(1, { areaUnit: "acre" }), RangeError, /areaUnit/],
    [() => formatVolume(1, { volumeUnit: "pint" }), RangeError, /volumeUnit/],
    [() => readLength(66), TypeError, /readLength: the text must be a string, not a number/],
    [() => readLength("1", { mode: "strict" }), RangeError, /option mode "strict" is not one of compatible, field/],
    [() => tryReadLength(null), TypeError, /not null/],
    [() => readAngle("1", { unit: "mm" }), TypeError, /unknown option "unit"/],
    [() => formatAngle(1, { precision: -1 }), RangeError, /precision/],
    [() => formatScale(1, { architectural: "yes" }), TypeError, /architectural/],
    [() => formatLengths([1, "2"]), TypeError, /values\[1\] must be a number/],
    [() => formatLengths("1 2"), TypeError, /values must be a Float64Array or an array of numbers/],
    [() => readLengths(["1", 2]), TypeError, /texts\[1\] must be a string/],
    [() => readLengths("1"), TypeError, /texts must be an array/],
    [() => formatLength(1, { toString: 1 }), TypeError, /unknown option "toString"/],
  ];
  for (const [call, type, message] of cases) assert.throws(call, (e) => e instanceof type && message.test(e.message), String(call));
  // The module still works after them.
  assert.equal(formatLength(66.5), "5' 6 1/2\"");
  assert.equal(formatLength(1, { unit: "MM", format: "Decimal", precision: 1 }), "25.4 mm");
  assert.equal(formatLength(Number.NaN), formatLengths([Number.NaN])[0]);
});

test("formatLengths and readLengths give what one call each gives", () => {
  let seed = 1;
  const random = () => ((seed = (Math.imul(seed, 48271) >>> 0) % 2147483647) / 2147483647);
  const values = new Float64Array(5000);
  for (let i = 0; i < values.length; i++) values[i] = (random() - 0.3) * 10 ** (random() * 8 - 3);
  values[7] = Number.NaN;
  values[8] = -Infinity;
  for (const options of [undefined, { format: "decimal", unit: "mm", precision: 1 }, { format: "fractional", precision: 6 }, { format: "decimal", areaUnit: "m" }]) {
    const many = formatLengths(values, options);
    assert.equal(many.length, values.length);
    values.forEach((v, i) => assert.equal(many[i], formatLength(v, options)));
    assert.deepEqual(formatLengths(Array.from(values), options), many);
    // Reading the texts back: the same values as one read each.
    const read = readLengths(many, options);
    many.forEach((text, i) => {
      const one = tryReadLength(text, options);
      assert.ok(sameBits(read.values[i], one.ok ? one.value : Number.NaN), text);
    });
    assert.deepEqual(read.errors.map((e) => e.index), many.map((t, i) => [t, i]).filter(([t]) => !tryReadLength(t, options).ok).map(([, i]) => i));
  }
  // Texts beyond ASCII (², ³) come back whole.
  for (const options of [undefined, { format: "decimal", areaUnit: "m", volumeUnit: "l", areaPrecision: 4 }]) {
    assert.deepEqual(riravu.formatAreas(values, options), Array.from(values, (v) => formatArea(v, options)));
    assert.deepEqual(riravu.formatVolumes(values, options), Array.from(values, (v) => formatVolume(v, options)));
  }
  assert.deepEqual(formatLengths([1, 2]), ["1\"", "2\""]);
  assert.deepEqual(formatLengths([66.5]), ["5' 6 1/2\""]);
  assert.deepEqual(formatLengths([]), []);
  const texts = ["5 ft", "x", "5' 6½\"", "", "😀", "1 m 20 cm", "5 fx"];
  const read = readLengths(texts);
  assert.equal(read.values.length, texts.length);
  assert.ok(Number.isNaN(read.values[1]) && Number.isNaN(read.values[4]));
  assert.equal(read.values[2], 66.5);
  for (const error of read.errors) {
    const { ok, caution, cautionText, value, ...fields } = tryReadLength(texts[error.index]);
    assert.equal(ok, false);
    let message;
    try { readLength(texts[error.index]); } catch (e) { message = e.message; }
    assert.deepEqual(error, { index: error.index, ...fields, message });
  }
  assert.deepEqual(readLengths([]).values, new Float64Array(0));
  const strict = riravu.parseLengths(["5' 6\"", "5 ft 6 in"]);
  assert.equal(strict.values[0], 66);
  assert.deepEqual(strict.errors, [{ index: 1, position: 0, column: 0, length: 0, reason: "", code: "", codeNumber: -1, message: 'cannot read "5 ft 6 in" as a length' }]);
});

test("another instance with ',' as its decimal separator", async () => {
  const comma = await riravu.createRiravu({ decimalSeparator: "," });
  assert.equal(comma.formatLength(12.5, { format: "decimal", unit: "mm", precision: 1 }), "317,5 mm");
  assert.equal(comma.readLength("1,5"), 1.5);
  assert.equal(formatLength(12.5, { format: "decimal", unit: "mm", precision: 1 }), "317.5 mm");
  await assert.rejects(riravu.createRiravu({ decimalSeparator: ";" }), RangeError);
});

test("memory stays flat over 1,000,000 calls", () => {
  const memory = () => process.memoryUsage().arrayBuffers;
  const before = memory();
  const texts = ["5 ft 6 in", "5 fx", "1' 2\" + 1/4\"", "x".repeat(3000)];
  for (let i = 0; i < 1000000; i++) {
    const v = (i % 1000) * 0.37;
    formatLength(v);
    if (i % 4 === 0) tryReadLength(texts[i & 3]);
    if (i % 10000 === 0) {
      formatLengths(new Float64Array(1000).fill(v));
      readLengths(texts);
      try { readLength("5 fx"); } catch { /* counted above */ }
    }
  }
  // The module's memory grows only when a call needs more; none of these did after the first.
  const after = memory();
  assert.ok(after - before < 1 << 20, `array buffers grew by ${after - before} bytes`);
});

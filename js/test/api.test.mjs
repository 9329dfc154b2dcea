// What the table of cases (cases.test.mjs) does not hold: the package's own
// JavaScript side. Its documented examples, ReadError and the readings'
// fields, JavaScript's types and missing values, the cached settings, the
// list calls against one call per value, texts written and read back, a ','
// instance, and memory over many calls. Run with node --test after the wasm
// build.

import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import * as riravu from "../index.js";

const {
  formatLength, parseLength, readLength, tryReadLength, formatArea, readArea, formatVolume, readVolume,
  formatAngle, readAngle, formatScale, readScale, formatLengths, readLengths, ReadError, version,
} = riravu;

function sameBits(a, b) {
  const x = new Float64Array([a, b]);
  const u = new BigUint64Array(x.buffer);
  return u[0] === u[1];
}

test("the examples of the package's documentation", () => {
  assert.equal(formatLength(66.5), "5' 6 1/2\"");
  assert.equal(formatLength(12.5, { format: "decimal", unit: "mm", precision: 1 }), "317.5 mm");
  assert.equal(formatLength(12.5, { unit: "mm" }), "317.50 mm");
  assert.equal(readLength("100", { unit: "mm" }), 100 / 25.4);
  assert.equal(readLength("5 ft 6 in"), 66);
  assert.equal(formatLength(66), "5' 6\"");
  assert.equal(formatScale(1 / 48, { architectural: true }), "1/4\" = 1'-0\"");
  assert.equal(formatScale(1 / 48), "1:48");
  assert.equal(readScale("1/4\" = 1'-0\""), 1 / 48);
  assert.equal(formatArea(288), "2 ft²");
  assert.equal(formatArea(10000, { areaUnit: "m" }), "6.45 m²");
  assert.equal(readArea("2 sq ft"), 288);
  assert.equal(readVolume("1 ft³"), 1728);
  assert.equal(formatVolume(1728), "1 ft³");
  assert.equal(readAngle("45"), 0.7853981633974485);
  assert.equal(formatAngle(Math.PI / 4), "45.0");
  assert.equal(parseLength("5' 6\""), 66);
  assert.ok(Number.isNaN(parseLength("5 ft 6 in")));
  assert.equal(version, JSON.parse(readFileSync(new URL("../package.json", import.meta.url))).version);
  // The field mode by default; the compatible one by name.
  assert.equal(readLength("12''"), 12);
  assert.equal(readLength("12''", { mode: "compatible" }), 144);
  assert.equal(readAngle("4/12"), Math.atan2(4, 12));
  for (const text of ["", "~", "-", "3/", "6 1/", "5' -", "1'-", "5 +"]) {
    assert.throws(() => readLength(text), { code: "incomplete", position: text.length }, text);
  }
  // A caution: on the reading, and to onCaution.
  const heard = [];
  assert.equal(readLength("5' 13\"", { onCaution: (...args) => heard.push(args) }), 73);
  assert.deepEqual(heard, [["inchesOverFoot", "\"5' 13\"\": 12 inches or more after feet"]]);
  const caution = tryReadLength("5' 13\"");
  assert.deepEqual([caution.ok, caution.value, caution.caution, caution.cautionText, caution.message],
                   [true, 73, "inchesOverFoot", "12 inches or more after feet", "\"5' 13\"\": 12 inches or more after feet"]);
  assert.deepEqual(readLengths(["5' 13\"", "1'"]).cautions,
                   [{ index: 0, caution: "inchesOverFoot", cautionText: "12 inches or more after feet", message: "\"5' 13\"\": 12 inches or more after feet" }]);
  // The edges of the domain.
  assert.equal(formatLength(Number.NaN), null);
  assert.throws(() => formatLength(Infinity), { name: "RangeError", message: "cannot write inf as a length: not a finite value" });
  assert.throws(() => formatArea(1e308, { areaUnit: "mm" }), { name: "RangeError", message: /as an area: out of range$/ });
  assert.throws(() => readLength(`1${"0".repeat(400)}`), { name: "ReadError", code: "outOfRange" });
});

test("a text that cannot be read: ReadError with the core's message and fields", () => {
  assert.throws(() => readLength("5 fx"), (e) => {
    assert.ok(e instanceof ReadError && e instanceof RangeError);
    assert.equal(e.name, "ReadError");
    assert.equal(e.message, 'cannot read "5 fx" as a length: unknown unit "fx" at 3');
    assert.deepEqual({ position: e.position, column: e.column, length: e.length, reason: e.reason, code: e.code, codeNumber: e.codeNumber, text: e.text },
                     { position: 2, column: 3, length: 2, reason: "unknown unit", code: "unknownUnit", codeNumber: riravu.ReadCode.unknownUnit, text: "5 fx" });
    return true;
  });
  assert.deepEqual(tryReadLength("5 fx"), {
    ok: false, value: 0, position: 2, column: 3, length: 2, reason: "unknown unit", code: "unknownUnit",
    codeNumber: 2, caution: "none", cautionText: "", message: 'cannot read "5 fx" as a length: unknown unit "fx" at 3',
  });
  const good = tryReadLength("5 ft 6 in");
  assert.deepEqual([good.ok, good.value, good.code, good.codeNumber, good.caution, good.message], [true, 66, "ok", 0, "none", ""]);
  // Columns count code points; positions UTF-16 units.
  const emoji = tryReadLength("😀 5 ft");
  assert.deepEqual([emoji.position, emoji.column, emoji.length], [0, 1, 2]);
  const after = tryReadLength("5 ft 😀");
  assert.deepEqual([after.position, after.column], [5, 6]);
  assert.throws(() => readArea("2 ft³"), { name: "ReadError", code: "notAreaUnit", message: /as an area: not an area unit/ });
  assert.throws(() => readVolume("2 sq ft"), { code: "notVolumeUnit", message: /as a volume/ });
  assert.throws(() => readAngle("x"), { message: /as an angle/ });
  assert.throws(() => readScale("-1:2"), { code: "negativeScale", message: /as a scale: negative scale/ });
  // The strict reader says no more than that it does not take the text.
  assert.throws(() => readLength("5 ft 6 in", { strict: true }), {
    name: "ReadError", code: "notAccepted", position: -1, column: 0, length: 0, reason: "", message: 'cannot read "5 ft 6 in" as a length',
  });
  // A long text is cut in the message, control characters escaped, as the tool does.
  const long = `${"1".repeat(100)} fx`;
  assert.throws(() => readLength(long), { message: `cannot read "${"1".repeat(80)}"... as a length: unknown unit "fx" at 102` });
  assert.throws(() => readLength("5\tfx\n"), { message: 'cannot read "5\\tfx\\n" as a length: unknown unit "fx" at 3' });
  // The codes are the core's, in camelCase, with their numbers.
  assert.deepEqual([riravu.ReadCode.incomplete, riravu.ReadCode.notAccepted, riravu.ReadCode.notFinite, riravu.ReadCode.notANumber], [18, 19, 20, 21]);
  // The names index.d.ts gives the codes and cautions are the core's.
  const types = readFileSync(new URL("../index.d.ts", import.meta.url), "utf8");
  const union = (name) => [...new RegExp(`export type ${name} =([^;]*);`).exec(types)[1].matchAll(/"(\w+)"/g)].map((m) => m[1]);
  assert.deepEqual(Object.keys(riravu.ReadCaution), union("ReadCautionName"));
  assert.deepEqual(Object.keys(riravu.ReadCode), union("ReadCodeName"));
  assert.deepEqual(Object.keys(riravu.ReadCaution).slice(0, 5), ["none", "inchesOverFoot", "minutesOverDegree", "doubledFootMark", "noDigit"]);
});

test("JavaScript's types: a TypeError names the argument; the core's messages otherwise", () => {
  const cases = [
    [() => formatLength("66.5"), TypeError, /^formatLength: the value must be a number, not a string$/],
    [() => formatLength(1, { fromat: "decimal" }), TypeError, /^unknown option "fromat"; did you mean "format"\?$/],
    [() => formatLength(1, { areaUnit: "m" }), TypeError, /^unknown option "areaUnit"$/],
    [() => formatLength(1, { noMarkr: true }), TypeError, /did you mean "noMarker"/],
    [() => formatLength(1, { "no-marker": false }), TypeError, /^unknown option "no-marker"; did you mean "noMarker"\?$/],
    [() => formatLength(1, { format: "metric" }), RangeError, /^format: "metric" is not one of feet-inches, fractional, decimal-feet, decimal\b/],
    [() => formatLength(1, { format: 3 }), TypeError, /format: "3" is not one of/],
    [() => formatLength(1, { unit: "furlong" }), RangeError, /^unit: "furlong" is not one of in, ft, mm, cm, m, yd\b/],
    [() => formatLength(1, { precision: 10 }), RangeError, /^precision must be 0 to 9, not "10"$/],
    [() => formatLength(1, { precision: 1.5 }), RangeError, /^precision must be 0 to 9, not "1.5"$/],
    [() => formatLength(1, { precision: "2" }), TypeError, /^formatLength: precision must be a number, not a string$/],
    [() => formatLength(1, { precision: 7 }), RangeError, /^a precision of 7 is beyond sixty-fourths/],
    [() => formatLength(1, { suppressUnits: 1 }), TypeError, /^formatLength: suppressUnits must be true or false, not a number$/],
    [() => formatLength(1, { noMarker: "maybe" }), TypeError, /^noMarker must be true or false, not "maybe"$/],
    [() => formatLength(1, { unit: {} }), TypeError, /^formatLength: unit must be a string, not an object$/],
    [() => formatLength(1, null), TypeError, /^formatLength: options must be an object, not null$/],
    [() => formatLength(1, "decimal"), TypeError, /options must be an object/],
    [() => formatLength(1, { onCaution() {} }), TypeError, /unknown option "onCaution"/],
    [() => readLength(66), TypeError, /^readLength: the text must be a string, not a number$/],
    [() => readLength("1", { mode: "strict" }), RangeError, /^mode: "strict" is not one of field, compatible$/],
    [() => readLength("1", { onCaution: 1 }), TypeError, /onCaution must be a function/],
    [() => readAngle("1", { unit: "mm" }), TypeError, /unknown option "unit"/],
    [() => formatAngle(1, { precision: -1 }), RangeError, /precision must be 0 to 9, not "-1"/],
    [() => formatScale(1, { architectural: "yes" }), TypeError, /architectural must be true or false, not "yes"/],
    [() => formatLengths([1, "2"]), TypeError, /values\[1\] must be a number/],
    [() => formatLengths("1 2"), TypeError, /values must be a Float64Array or an array of numbers/],
    [() => formatLengths([1, Infinity]), RangeError, /^values\[1\]: cannot write inf as a length: not a finite value$/],
    [() => readLengths(["1", 2]), TypeError, /texts\[1\] must be a string/],
    [() => readLengths("1"), TypeError, /texts must be an array/],
    [() => formatLength(1, { toString: 1 }), TypeError, /unknown option "toString"/],
  ];
  for (const [call, type, message] of cases) {
    assert.throws(call, (e) => e instanceof type && message.test(e.message), String(call));
  }
  // The module still works after them, and names are matched as the core matches them.
  assert.equal(formatLength(66.5), "5' 6 1/2\"");
  assert.equal(formatLength(1, { unit: "MM", format: "Decimal", precision: 1 }), "25.4 mm");
  assert.equal(formatLength(1, { unit: undefined }), formatLength(1));
});

test("missing values: null, undefined and NaN in, null out", () => {
  for (const missing of [null, undefined, Number.NaN]) {
    assert.equal(formatLength(missing), null);
    assert.equal(formatArea(missing, { areaUnit: "m" }), null);
    assert.equal(formatAngle(missing), null);
    assert.equal(formatScale(missing), null);
  }
  assert.deepEqual(formatLengths([1, null, undefined, Number.NaN, 2]), ["1\"", null, null, null, "2\""]);
  assert.deepEqual(formatLengths(new Float64Array([Number.NaN, 66.5])), [null, "5' 6 1/2\""]);
  for (const missing of [null, undefined]) {
    assert.equal(readLength(missing), null);
    assert.equal(parseLength(missing), null);
    assert.equal(readScale(missing), null);
    assert.deepEqual([tryReadLength(missing).ok, tryReadLength(missing).value], [true, null]);
  }
  const read = readLengths(["1", null, undefined, "x", "2"]);
  assert.ok(Number.isNaN(read.values[1]) && Number.isNaN(read.values[2]));
  assert.deepEqual([read.values[0], read.values[4]], [1, 2]);
  assert.deepEqual(read.errors.map((e) => [e.index, e.message]), [[3, 'cannot read "x" as a length: number expected "x" at 1']]);
  // The options are checked all the same.
  assert.throws(() => formatLength(null, { unit: "furlong" }), RangeError);
});

test("settings are cached by what the options say, not by the object", () => {
  const options = { format: "decimal", unit: "mm" };
  assert.equal(formatLength(1, options), "25.40 mm");
  options.unit = "cm";
  assert.equal(formatLength(1, options), "2.54 cm");
  options.precision = 1;
  assert.equal(formatLength(1, options), "~ 2.5 cm");
  delete options.precision;
  assert.equal(formatLength(1, options), "2.54 cm");
  // More distinct options than the cache keeps: every answer stays right.
  const expected = new Map();
  for (let round = 0; round < 2; round++) {
    for (const unit of ["in", "ft", "mm", "cm", "m", "yd"]) {
      for (let precision = 0; precision <= 9; precision++) {
        for (const suppressUnits of [false, true]) {
          for (const noMarker of [false, true]) {
            for (const format of ["decimal", "decimal-feet"]) {
              const key = `${unit} ${precision} ${suppressUnits} ${noMarker} ${format}`;
              const text = formatLength(12.3456789, { format, unit, precision, suppressUnits, noMarker });
              if (round === 0) expected.set(key, text);
              else assert.equal(text, expected.get(key), key);
            }
          }
        }
      }
    }
  }
  assert.ok(expected.size > 256);
  assert.equal(new Set(expected.values()).size > 100, true);
  // parseLength is strict whatever its options say.
  assert.ok(Number.isNaN(parseLength("5 ft", { strict: false })));
  assert.equal(readLength("5 ft", { strict: false }), 60);
});

// Random values, some repeated (the list calls write and read each distinct
// text once), with missing ones.
function someValues(count) {
  let seed = 1;
  const random = () => ((seed = (Math.imul(seed, 48271) >>> 0) % 2147483647) / 2147483647);
  const values = new Float64Array(count);
  for (let i = 0; i < count; i++) values[i] = i % 3 === 2 ? values[i >> 1] : (random() - 0.3) * 10 ** (random() * 8 - 3);
  values[7] = Number.NaN;
  return values;
}

test("the list calls give what one call each gives", () => {
  const values = someValues(5000);
  for (const options of [undefined, { format: "decimal", unit: "mm", precision: 1 }, { format: "fractional", precision: 6 }, { unit: "m", precision: 9 }, { noMarker: true }]) {
    const many = formatLengths(values, options);
    assert.equal(many.length, values.length);
    values.forEach((v, i) => assert.equal(many[i], formatLength(v, options)));
    assert.deepEqual(formatLengths(Array.from(values), options), many);
    // Reading the texts back: the same values as one read each.
    const read = readLengths(many, options);
    many.forEach((text, i) => {
      const one = tryReadLength(text, options);
      assert.ok(sameBits(read.values[i], one.ok && one.value !== null ? one.value : Number.NaN), text);
    });
    assert.deepEqual(read.errors.map((e) => e.index), many.map((t, i) => [t, i]).filter(([t]) => t !== null && !tryReadLength(t, options).ok).map(([, i]) => i));
  }
  // Texts beyond ASCII (², ³) and beyond 16 units come back whole.
  for (const options of [undefined, { format: "decimal", areaUnit: "m", areaPrecision: 4 }]) {
    assert.deepEqual(riravu.formatAreas(values, options), Array.from(values, (v) => formatArea(v, options)));
  }
  for (const options of [undefined, { volumeUnit: "l", volumePrecision: 9 }]) {
    assert.deepEqual(riravu.formatVolumes(values, options), Array.from(values, (v) => formatVolume(v, options)));
  }
  assert.deepEqual(formatLengths([]), []);
  // Repeated texts, good, bad and doubtful, short and long, ASCII and not.
  const texts = ["5 ft", "x", "5' 6½\"", "", "😀", "1 m 20 cm", "5 fx", "5' 13\"", "1234567890123456 in", "12345678901234567 in"];
  const list = [...texts, ...texts, null, ...texts];
  const read = readLengths(list);
  assert.equal(read.values.length, list.length);
  list.forEach((text, i) => {
    const one = tryReadLength(text);
    assert.ok(sameBits(read.values[i], one.ok && one.value !== null ? one.value : Number.NaN), `${i} ${text}`);
  });
  for (const error of read.errors) {
    const { ok, caution, cautionText, value, message, ...fields } = tryReadLength(list[error.index]);
    assert.equal(ok, false);
    assert.deepEqual(error, { index: error.index, ...fields, message });
  }
  assert.deepEqual(read.cautions.map((c) => c.index), [7, 17, 28]);
  assert.deepEqual(readLengths([]).values, new Float64Array(0));
  const strict = riravu.parseLengths(["5' 6\"", "5 ft 6 in"]);
  assert.equal(strict.values[0], 66);
  assert.deepEqual(strict.errors, [{ index: 1, position: -1, column: 0, length: 0, reason: "", code: "notAccepted", codeNumber: 19, message: 'cannot read "5 ft 6 in" as a length' }]);
});

test("every text written reads back to a value written the same (without the marker of a rounded one)", () => {
  const values = someValues(3000);
  const settings = [
    {}, { precision: 6 }, { format: "fractional", precision: 3 }, { format: "decimal-feet", precision: 4 },
    { unit: "mm", precision: 3 }, { unit: "m", precision: 6 }, { unit: "yd", precision: 5 }, { forceInches: true, showFraction: true },
  ];
  for (const options of settings) {
    const texts = formatLengths(values, options);
    const read = readLengths(texts, options);
    assert.deepEqual(read.errors, [], JSON.stringify(options));
    const again = formatLengths(read.values, options);
    texts.forEach((text, i) => assert.equal(again[i], text?.replace(/^~ /, "") ?? null, `${JSON.stringify(options)} ${values[i]}`));
  }
});

test("another instance with ',' as its decimal separator", async () => {
  const comma = await riravu.createRiravu({ decimalSeparator: "," });
  assert.equal(comma.formatLength(12.5, { format: "decimal", unit: "mm", precision: 1 }), "317,5 mm");
  assert.equal(comma.readLength("1,5"), 1.5);
  assert.deepEqual(comma.formatLengths([12.5, 12.5], { unit: "mm" }), ["317,50 mm", "317,50 mm"]);
  assert.equal(formatLength(12.5, { format: "decimal", unit: "mm", precision: 1 }), "317.5 mm");
  await assert.rejects(riravu.createRiravu({ decimalSeparator: ";" }), RangeError);
  await assert.rejects(riravu.createRiravu({ separator: "," }), TypeError);
});

test("memory stays flat over 1,000,000 calls", () => {
  const memory = () => process.memoryUsage().arrayBuffers;
  const texts = ["5 ft 6 in", "5 fx", "1' 2\" + 1/4\"", "x".repeat(3000)];
  const run = (count) => {
    for (let i = 0; i < count; i++) {
      const v = (i % 1000) * 0.37;
      formatLength(v);
      formatLength(v, { unit: "mm", precision: i % 10 });
      if (i % 4 === 0) tryReadLength(texts[i & 3]);
      if (i % 10000 === 0) {
        formatLengths(new Float64Array(1000).fill(v));
        readLengths(texts);
        try { readLength("5 fx"); } catch { /* counted above */ }
      }
    }
  };
  run(10000);
  const before = memory();
  run(1000000);
  // The module's memory grows only when a call needs more; none of these did after the first.
  const after = memory();
  assert.ok(after - before < 1 << 20, `array buffers grew by ${after - before} bytes`);
});

test("a list larger than the module's memory is a RangeError that names the limit, and the module stays usable", async () => {
  // An instance whose list buffers may hold 1 MiB: the refusals come from
  // the module's own checks at each growth, as the 2 GiB of WebAssembly
  // memory would give them, without allocating gigabytes here.
  const small = await riravu.createRiravu({ maximumListMemory: 1 << 20 });
  const limit = /need more memory than the module may take \(1048576 bytes, the instance's maximumListMemory\); pass the list in parts$/;
  const values = new Float64Array(200000).map((_, i) => i / 7);
  assert.throws(() => small.formatLengths(values), { name: "RangeError", message: new RegExp(`^formatLengths: 200000 values ${limit.source}`) });
  // Under the limit of the doubles, over it with the texts: refused while the texts are written.
  const distinct = new Float64Array(40000).map((_, i) => 1000 + i / 64);
  assert.throws(() => small.formatLengths(distinct), { name: "RangeError", message: limit });
  const texts = Array.from({ length: 60000 }, (_, i) => `${i}' ${i % 12}"`);
  assert.throws(() => small.readLengths(texts), { name: "RangeError", message: new RegExp(`^readLengths: 60000 texts ${limit.source}`) });
  // Many distinct refused texts: refused as their problems are kept.
  const bad = Array.from({ length: 30000 }, (_, i) => `${i} fx`);
  assert.throws(() => small.readLengths(bad), { name: "RangeError", message: limit });
  // Still usable, the lists that fit too, and their answers are right.
  for (let round = 0; round < 3; round++) {
    assert.equal(small.formatLength(66.5), "5' 6 1/2\"");
    assert.deepEqual(small.formatLengths([66.5, null, 12]), ["5' 6 1/2\"", null, "1'"]);
    const read = small.readLengths(["5 ft 6 in", "5 fx", "12''"]);
    assert.deepEqual([...read.values].map((v) => (Number.isNaN(v) ? null : v)), [66, null, 12]);
    assert.equal(read.errors[0].message, 'cannot read "5 fx" as a length: unknown unit "fx" at 3');
    assert.deepEqual(small.formatLengths(values.subarray(0, 1000)), formatLengths(values.subarray(0, 1000)));
  }
  // The default instance: lists whose doubles alone pass the 2 GiB are refused before any allocation.
  const huge = new Array(300_000_000);
  assert.throws(() => formatLengths(huge), { name: "RangeError", message: /^formatLengths: 300000000 values need more memory than the module may take \(2048 MiB, all the WebAssembly memory the module can have\)/ });
  assert.throws(() => readLengths(huge), { name: "RangeError", message: /^readLengths: 300000000 texts need more memory/ });
  assert.equal(formatLengths([66.5])[0], "5' 6 1/2\"");
  await assert.rejects(riravu.createRiravu({ maximumListMemory: 10 }), RangeError);
});

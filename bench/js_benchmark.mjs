// The JavaScript package against the engine's own number conversions, in
// Node.js, over 1,000,000 lengths in inches:
//   formatLengths(Float64Array)  vs  a v.toFixed(2) loop over the same values
//   formatLength(v), one by one  vs  the same toFixed(2) loop
//   readLengths(texts)           vs  a Number.parseFloat loop over the same texts
// with the default options (feet-inches to sixteenths; reading in the field
// mode, a bare number in inches), the decimal format at 2 decimals beside
// them, and the scalar calls with options given, each call with an options
// object of its own: formatLength(v, { format: "decimal", unit: "mm" }) vs
// the toFixed(2) loop, and readLength("5' 6 1/2\"") vs the parseFloat loop.
// The list calls write and read each distinct text of a call once; the
// values here give 19,000 distinct feet-inches texts, 120,000 distinct
// texts at 2 decimals (the texts read), and a line with every text distinct
// (6 decimals, against a toFixed(6) loop) shows the cost without repeats.
// Each time is the best of several runs. The last line gives the ratios and
// the size of the .wasm plus its JS glue (index.js and the Emscripten
// loader), raw and gzipped:
//   js-bench: formatLengths=0.42x formatLength=0.9x readLengths=1.1x formatLengthOptions=0.9x readLength=3x total=123456B gzip=45678B
// Run after the wasm build: node --expose-gc bench/js_benchmark.mjs [count]

import { readFileSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { fileURLToPath } from "node:url";
import { formatLength, formatLengths, readLength, readLengths } from "../js/index.js";

const count = Number(process.argv[2] ?? 1000000);
const runs = 9;

// Lengths up to 100 feet, random to the bit.
let seed = 20261225;
function random() {
  seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
  return seed / 4294967296;
}
const values = new Float64Array(count);
for (let i = 0; i < count; i++) values[i] = (random() + random() * 2 ** -32) * 1200;
const texts = Array.from(values, (v) => v.toFixed(2));

// The cases run in turns, one run of each per round, the heap collected
// before every run when Node.js was started with --expose-gc; each keeps
// its fastest run.
const decimal = { format: "decimal", precision: 2 };
const decimal6 = { format: "decimal", precision: 6 };
const work = {
  toFixedLoop: () => {
    const out = new Array(count);
    for (let i = 0; i < count; i++) out[i] = values[i].toFixed(2);
    return out;
  },
  toFixed6Loop: () => {
    const out = new Array(count);
    for (let i = 0; i < count; i++) out[i] = values[i].toFixed(6);
    return out;
  },
  parseFloatLoop: () => {
    const out = new Float64Array(count);
    for (let i = 0; i < count; i++) out[i] = Number.parseFloat(texts[i]);
    return out;
  },
  many: () => formatLengths(values),
  manyDecimal: () => formatLengths(values, decimal),
  manyDistinct: () => formatLengths(values, decimal6),
  scalar: () => {
    const out = new Array(count);
    for (let i = 0; i < count; i++) out[i] = formatLength(values[i]);
    return out;
  },
  scalarDecimal: () => {
    const out = new Array(count);
    for (let i = 0; i < count; i++) out[i] = formatLength(values[i], decimal);
    return out;
  },
  scalarOptions: () => {
    const out = new Array(count);
    for (let i = 0; i < count; i++) out[i] = formatLength(values[i], { format: "decimal", unit: "mm" });
    return out;
  },
  reads: () => readLengths(texts),
  readScalar: () => {
    const out = new Float64Array(count);
    for (let i = 0; i < count; i++) out[i] = readLength("5' 6 1/2\"");
    return out;
  },
};
const fastest = Object.fromEntries(Object.keys(work).map((name) => [name, Infinity]));
for (let run = 0; run < runs; run++) {
  for (const [name, call] of Object.entries(work)) {
    globalThis.gc?.();
    const start = process.hrtime.bigint();
    const result = call();
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    if (result === undefined) throw new Error("no result");
    fastest[name] = Math.min(fastest[name], ms);
  }
}
const { toFixedLoop, toFixed6Loop, parseFloatLoop, many, manyDecimal, manyDistinct, scalar, scalarDecimal, scalarOptions, reads, readScalar } = fastest;
const check = readLengths(texts);
if (check.errors.length !== 0) throw new Error(`readLengths refused ${check.errors.length} texts`);
if (formatLengths(values.subarray(0, 3)).join() !== Array.from(values.subarray(0, 3), (v) => formatLength(v)).join()) {
  throw new Error("formatLengths and formatLength disagree");
}

const files = ["../js/index.js", "../js/dist/riravu_wasm.mjs", "../js/dist/riravu_wasm.wasm"];
const bytes = files.map((f) => readFileSync(fileURLToPath(new URL(f, import.meta.url))));
const total = bytes.reduce((sum, b) => sum + b.length, 0);
const gzip = bytes.reduce((sum, b) => sum + gzipSync(b, { level: 9 }).length, 0);

const ms = (t) => `${t.toFixed(1)} ms`;
const ratio = (t, anchor) => `${(t / anchor).toFixed(2)}x`;
console.log(`values: ${count}, best of ${runs} interleaved runs${globalThis.gc ? ", heap collected before each" : ""}`);
console.log(`toFixed(2) loop            ${ms(toFixedLoop)}`);
console.log(`Number.parseFloat loop     ${ms(parseFloatLoop)}`);
console.log(`formatLengths              ${ms(many)}  ${ratio(many, toFixedLoop)}`);
console.log(`formatLengths, decimal 2   ${ms(manyDecimal)}  ${ratio(manyDecimal, toFixedLoop)}`);
console.log(`toFixed(6) loop            ${ms(toFixed6Loop)}`);
console.log(`formatLengths, decimal 6   ${ms(manyDistinct)}  ${ratio(manyDistinct, toFixed6Loop)} of toFixed(6)`);
console.log(`formatLength loop          ${ms(scalar)}  ${ratio(scalar, toFixedLoop)}`);
console.log(`formatLength, decimal 2    ${ms(scalarDecimal)}  ${ratio(scalarDecimal, toFixedLoop)}`);
console.log(`formatLength, {decimal mm} ${ms(scalarOptions)}  ${ratio(scalarOptions, toFixedLoop)}`);
console.log(`readLengths                ${ms(reads)}  ${ratio(reads, parseFloatLoop)}`);
console.log(`readLength("5' 6 1/2\"")    ${ms(readScalar)}  ${ratio(readScalar, parseFloatLoop)}`);
for (let i = 0; i < files.length; i++) {
  console.log(`${files[i].slice(6).padEnd(26)} ${bytes[i].length} B, gzip ${gzipSync(bytes[i], { level: 9 }).length} B`);
}
console.log(`js-bench: formatLengths=${ratio(many, toFixedLoop)} formatLength=${ratio(scalar, toFixedLoop)} ` +
            `readLengths=${ratio(reads, parseFloatLoop)} formatLengthOptions=${ratio(scalarOptions, toFixedLoop)} ` +
            `readLength=${ratio(readScalar, parseFloatLoop)} total=${total}B gzip=${gzip}B`);

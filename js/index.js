// riravu: lengths, areas, volumes, angles and drawing scales between numbers
// in internal units (inches, square and cubic inches, radians, drawing/model
// ratios) and the text people read and type, by the same C++ code as the
// library and its `riravu` tool, compiled to WebAssembly.
//
// Importing is enough: the module is ready when the import resolves (a
// top-level await). Under Node.js the .wasm is read from the package
// folder; in the browser it is fetched beside this file.
//
// Every function checks its arguments and throws a TypeError (wrong type,
// unknown option name) or a RangeError (a value out of its range) that
// names them; nothing reaches the module that could stop it. Nothing
// returned holds module memory: there is nothing to free.

import createRiravuModule from "./dist/riravu_wasm.mjs";

const isNode =
  typeof process === "object" && process !== null && typeof process.versions === "object" &&
  typeof process.versions.node === "string";
const wasmUrl = new URL("./dist/riravu_wasm.wasm", import.meta.url);

// The compiled module, shared by every instance (see createRiravu).
let compiled = null;
function compiledModule() {
  if (compiled === null) {
    compiled = (async () => {
      if (isNode) {
        const { readFile } = await import("node:fs/promises");
        return WebAssembly.compile(await readFile(wasmUrl));
      }
      if (typeof WebAssembly.compileStreaming === "function") {
        try {
          return await WebAssembly.compileStreaming(fetch(wasmUrl));
        } catch {
          // A server without the application/wasm type: compile the bytes.
        }
      }
      const response = await fetch(wasmUrl);
      if (!response.ok) throw new Error(`riravu: cannot load ${wasmUrl}: ${response.status}`);
      return WebAssembly.compile(await response.arrayBuffer());
    })();
  }
  return compiled;
}

// ---- Names of the options and codes -----------------------------------------

const FORMATS = { decimal: 0, "feet-inches": 1, "decimal-feet": 2, fractional: 3 };
const LENGTH_UNITS = { in: 0, ft: 1, mm: 2, cm: 3, m: 4, yd: 5 };
const AREA_UNITS = { in: 0, ft: 1, mm: 2, cm: 3, m: 4, yd: 5 };
const VOLUME_UNITS = { in: 0, ft: 1, mm: 2, cm: 3, m: 4, yd: 5, l: 6, gal: 7 };
const MODES = { compatible: 0, field: 1 };

const CODE_NAMES = [
  "ok", "numberExpected", "unknownUnit", "fractionWithoutNumerator", "denominatorExpected",
  "zeroDenominator", "numberWithoutUnit", "notDecimalSeparator", "onlyPlusJoins",
  "unexpectedCharacter", "outOfRange", "notAreaUnit", "notVolumeUnit", "outOfOrder",
  "negativeScale", "moreThanTwoSides", "unitOnOneSideOnly", "zeroScale", "incomplete",
];
const CAUTION_NAMES = ["none", "inchesOverFoot", "minutesOverDegree", "doubledFootMark", "noDigit"];

/** The stable numbers of the reasons a text is refused, by name (C++ ReadCode). */
export const ReadCode = Object.freeze(Object.fromEntries(CODE_NAMES.map((n, i) => [n, i])));
/** The stable numbers of the doubts about a text that was read (C++ ReadCaution). */
export const ReadCaution = Object.freeze(Object.fromEntries(CAUTION_NAMES.map((n, i) => [n, i])));

const NOUNS = ["a length", "an area", "a volume", "an angle", "a scale"];
const KIND = { length: 0, area: 1, volume: 2, angle: 3, scale: 4 };

// ---- The error ---------------------------------------------------------------

// A text as the tool quotes it in a message: at most 80 UTF-8 bytes, control
// characters escaped.
function quote(text) {
  let out = '"';
  let bytes = 0;
  for (const ch of text) {
    const cp = ch.codePointAt(0);
    bytes += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    if (bytes > 80) return `${out}"...`;
    if (ch === "\n") out += "\\n";
    else if (ch === "\r") out += "\\r";
    else if (ch === "\t") out += "\\t";
    else if (cp < 0x20 || cp === 0x7f) out += `\\x${cp.toString(16).toUpperCase().padStart(2, "0")}`;
    else out += ch;
  }
  return `${out}"`;
}

// The message of a refused text: its reason, the offending span and its column.
function readMessage(text, noun, fields) {
  const span = fields.length > 0
    ? ` ${quote(text.slice(fields.position, fields.position + fields.length))}`
    : "";
  return `cannot read ${quote(text)} as ${noun}: ${fields.reason}${span} at ${fields.column}`;
}

/**
 * A text a reader refused. `position` and `length` give the offending span
 * in UTF-16 units of `text` (empty where something was missing), `column` is
 * position + 1 counted in code points, `reason` the fixed English reason,
 * `code` its stable name (a key of ReadCode) and `codeNumber` its number.
 * The message is the tool's: cannot read "5 fx" as a length: unknown unit "fx" at 3
 */
export class ReadError extends Error {
  constructor(fields) {
    super(readMessage(fields.text, fields.noun, fields));
    this.name = "ReadError";
    this.text = fields.text;
    this.position = fields.position;
    this.column = fields.column;
    this.length = fields.length;
    this.reason = fields.reason;
    this.code = fields.code;
    this.codeNumber = fields.codeNumber;
  }
}

// ---- Checking arguments ---------------------------------------------------------

function typeName(value) {
  if (value === null) return "null";
  if (Array.isArray(value)) return "an array";
  return typeof value === "object" ? "an object" : `a ${typeof value}`;
}

function checkNumber(where, name, value) {
  if (typeof value !== "number") {
    throw new TypeError(`${where}: ${name} must be a number, not ${typeName(value)}`);
  }
}

function checkText(where, text) {
  if (typeof text !== "string") {
    throw new TypeError(`${where}: the text must be a string, not ${typeName(text)}`);
  }
}

function checkOptions(where, options, allowed) {
  if (options === null || typeof options !== "object" || Array.isArray(options)) {
    throw new TypeError(`${where}: options must be an object, not ${typeName(options)}`);
  }
  for (const name in options) {
    if (!allowed.has(name)) {
      throw new TypeError(`${where}: unknown option "${name}"; the options are ${[...allowed].join(", ")}`);
    }
  }
}

function choice(where, name, value, names) {
  if (value === undefined) return undefined;
  if (typeof value !== "string") {
    throw new TypeError(`${where}: option ${name} must be a string, not ${typeName(value)}`);
  }
  const key = value.toLowerCase();
  if (!Object.hasOwn(names, key)) {
    throw new RangeError(`${where}: option ${name} "${value}" is not one of ${Object.keys(names).join(", ")}`);
  }
  return names[key];
}

function integer(where, name, value, max, fallback) {
  if (value === undefined) return fallback;
  if (typeof value !== "number") {
    throw new TypeError(`${where}: option ${name} must be a number, not ${typeName(value)}`);
  }
  if (!Number.isInteger(value) || value < 0 || value > max) {
    throw new RangeError(`${where}: option ${name} must be a whole number from 0 to ${max}, not ${value}`);
  }
  return value;
}

function flag(where, name, value) {
  if (value === undefined) return false;
  if (typeof value !== "boolean") {
    throw new TypeError(`${where}: option ${name} must be true or false, not ${typeName(value)}`);
  }
  return value;
}

const LENGTH_OPTIONS = new Set([
  "format", "unit", "precision", "areaUnit", "areaPrecision", "volumeUnit", "volumePrecision",
  "suppressUnits", "forceInches", "showFraction", "mode",
]);
const ANGLE_OPTIONS = new Set(["precision", "mode"]);
const SCALE_OPTIONS = new Set(["architectural", "mode"]);

// The length settings packed into one int, as binding.cpp unpacks them.
// A unit without a format means the decimal format; without a precision a
// decimal format writes 2 decimals and a fraction format sixteenths, as the
// tool does.
function packLength(where, options) {
  checkOptions(where, options, LENGTH_OPTIONS);
  const unit = choice(where, "unit", options.unit, LENGTH_UNITS);
  let format = choice(where, "format", options.format, FORMATS);
  if (format === undefined) format = unit === undefined ? FORMATS["feet-inches"] : FORMATS.decimal;
  const fraction = format === FORMATS["feet-inches"] || format === FORMATS.fractional;
  const precision = integer(where, "precision", options.precision, 9, fraction ? 4 : 2);
  if (fraction && precision > 6) {
    throw new RangeError(`${where}: a precision of ${precision} is beyond sixty-fourths: feet-inches and fractional take 0 to 6`);
  }
  const areaUnit = choice(where, "areaUnit", options.areaUnit, AREA_UNITS) ?? 0;
  const areaPrecision = integer(where, "areaPrecision", options.areaPrecision, 9, 2);
  const volumeUnit = choice(where, "volumeUnit", options.volumeUnit, VOLUME_UNITS) ?? 0;
  const volumePrecision = integer(where, "volumePrecision", options.volumePrecision, 9, 2);
  const mode = choice(where, "mode", options.mode, MODES) ?? 0;
  return format | ((unit ?? 0) << 2) | (precision << 5) | (areaUnit << 9) | (areaPrecision << 12) |
    (volumeUnit << 16) | (volumePrecision << 19) |
    (flag(where, "suppressUnits", options.suppressUnits) ? 1 << 23 : 0) |
    (flag(where, "forceInches", options.forceInches) ? 1 << 24 : 0) |
    (flag(where, "showFraction", options.showFraction) ? 1 << 25 : 0) | (mode << 26);
}

const DEFAULT_LENGTH = packLength("", {});
const FIELD_MODE = 1 << 26;

function lengthSettings(where, options) {
  return options === undefined ? DEFAULT_LENGTH : packLength(where, options);
}

function angleSettings(where, options) {
  if (options === undefined) return { precision: 1, mode: 0 };
  checkOptions(where, options, ANGLE_OPTIONS);
  return {
    precision: integer(where, "precision", options.precision, 9, 1),
    mode: choice(where, "mode", options.mode, MODES) ?? 0,
  };
}

function scaleSettings(where, options) {
  if (options === undefined) return { architectural: false, mode: 0 };
  checkOptions(where, options, SCALE_OPTIONS);
  return {
    architectural: flag(where, "architectural", options.architectural),
    mode: choice(where, "mode", options.mode, MODES) ?? 0,
  };
}

// The read mode of angle and scale options, packed as lengthSettings packs it.
function angleMode(where, options) {
  return angleSettings(where, options).mode ? FIELD_MODE : 0;
}
function scaleMode(where, options) {
  return scaleSettings(where, options).mode ? FIELD_MODE : 0;
}

// ---- One instance of the module -----------------------------------------------

/**
 * A separate instance of the module, with its own decimal separator: "." or
 * "," (the library fixes its separator at its first read or write, so each
 * separator needs an instance of its own). Returns an object with the same
 * functions as this module's exports, which use ".".
 */
export async function createRiravu(options = {}) {
  checkOptions("createRiravu", options, new Set(["decimalSeparator"]));
  const separator = options.decimalSeparator ?? ".";
  if (separator !== "." && separator !== ",") {
    throw new RangeError(`createRiravu: option decimalSeparator must be "." or ",", not ${JSON.stringify(separator)}`);
  }
  const wasm = await compiledModule();
  const M = await createRiravuModule({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
      return {};
    },
  });
  M.setDecimalSeparator(separator.charCodeAt(0));
  return bind(M);
}

function bind(M) {
  const outIndex = M.outputPointer() >>> 1;
  const result = M.resultPointer() >>> 0;
  let inPointer = M.inputPointer(0) >>> 0;
  let inCapacity = 1024;
  const utf16 = new TextDecoder("utf-16le");
  const ascii = new TextDecoder("utf-8");
  const reasons = CODE_NAMES.map((_, i) => M.reasonText(i));
  const cautions = CAUTION_NAMES.map((_, i) => M.cautionText(i));

  // The module object holds hundreds of properties: the hot calls keep
  // theirs. A view of the memory is replaced when the memory grows, which
  // detaches the old one (its length becomes 0).
  const formatLengthCall = M.formatLength;
  const readValueCall = M.readValue;
  let units16 = M.HEAPU16;
  function heap16() {
    if (units16.length === 0) units16 = M.HEAPU16;
    return units16;
  }

  // The text the last formatter wrote. Up to 24 units, the texts of nearly
  // every value, one String.fromCharCode with the units as its arguments:
  // several times faster than .apply on a view or a TextDecoder.
  function output(n) {
    const h = heap16();
    const i = outIndex;
    switch (n) {
      case 0: return "";
      case 1: return String.fromCharCode(h[i]);
      case 2: return String.fromCharCode(h[i], h[i + 1]);
      case 3: return String.fromCharCode(h[i], h[i + 1], h[i + 2]);
      case 4: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3]);
      case 5: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4]);
      case 6: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5]);
      case 7: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6]);
      case 8: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7]);
      case 9: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8]);
      case 10: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9]);
      case 11: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10]);
      case 12: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11]);
      case 13: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12]);
      case 14: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13]);
      case 15: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13], h[i + 14]);
      case 16: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13], h[i + 14], h[i + 15]);
      case 17: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13], h[i + 14], h[i + 15], h[i + 16]);
      case 18: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13], h[i + 14], h[i + 15], h[i + 16], h[i + 17]);
      case 19: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13], h[i + 14], h[i + 15], h[i + 16], h[i + 17], h[i + 18]);
      case 20: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13], h[i + 14], h[i + 15], h[i + 16], h[i + 17], h[i + 18], h[i + 19]);
      case 21: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13], h[i + 14], h[i + 15], h[i + 16], h[i + 17], h[i + 18], h[i + 19], h[i + 20]);
      case 22: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13], h[i + 14], h[i + 15], h[i + 16], h[i + 17], h[i + 18], h[i + 19], h[i + 20], h[i + 21]);
      case 23: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13], h[i + 14], h[i + 15], h[i + 16], h[i + 17], h[i + 18], h[i + 19], h[i + 20], h[i + 21], h[i + 22]);
      case 24: return String.fromCharCode(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9], h[i + 10], h[i + 11], h[i + 12], h[i + 13], h[i + 14], h[i + 15], h[i + 16], h[i + 17], h[i + 18], h[i + 19], h[i + 20], h[i + 21], h[i + 22], h[i + 23]);
      default:
        return n <= 64 ? String.fromCharCode.apply(null, h.subarray(i, i + n))
                       : utf16.decode(h.subarray(i, i + n));
    }
  }

  function input(text) {
    const n = text.length;
    if (n > inCapacity) {
      inPointer = M.inputPointer(n) >>> 0;
      inCapacity = n;
    }
    const heap = heap16();
    const base = inPointer >>> 1;
    for (let i = 0; i < n; i++) heap[base + i] = text.charCodeAt(i);
    return n;
  }

  // The reading the last reader left, as tryRead* returns it.
  function reading() {
    const ints = M.HEAP32;
    const i = (result + 8) >>> 2;
    const ok = ints[i] !== 0;
    const code = ints[i + 3];
    const caution = ints[i + 5];
    return {
      ok,
      value: ok ? M.HEAPF64[result >>> 3] : 0,
      position: ints[i + 1],
      column: ints[i + 4],
      length: ints[i + 2],
      reason: reasons[code] ?? "",
      code: CODE_NAMES[code] ?? String(code),
      codeNumber: code,
      caution: CAUTION_NAMES[caution] ?? String(caution),
      cautionText: cautions[caution] ?? "",
    };
  }

  function fail(r, text, kind) {
    return new ReadError({ ...r, text, noun: NOUNS[kind] });
  }

  function readTyped(where, kind, text, packed) {
    checkText(where, text);
    const n = input(text);
    if (readValueCall(kind, n, packed, false)) return M.HEAPF64[result >>> 3];
    throw fail(reading(), text, kind);
  }

  function tryTyped(where, kind, text, packed) {
    checkText(where, text);
    readValueCall(kind, input(text), packed, false);
    return reading();
  }

  function readStrict(where, kind, text, packed) {
    checkText(where, text);
    return readValueCall(kind, input(text), packed, true) ? M.HEAPF64[result >>> 3] : NaN;
  }

  // read<Name> and tryRead<Name>: the reader of `kind` with the settings
  // `settings(where, options)` packs.
  function readers(name, kind, settings) {
    const read = `read${name}`;
    const tryRead = `tryRead${name}`;
    return {
      [read](text, options) {
        return readTyped(read, kind, text, settings(read, options));
      },
      [tryRead](text, options) {
        return tryTyped(tryRead, kind, text, settings(tryRead, options));
      },
    };
  }

  function formatMany(where, kind, values, packed) {
    let count;
    if (values instanceof Float64Array) {
      count = values.length;
    } else if (Array.isArray(values)) {
      count = values.length;
      for (let i = 0; i < count; i++) checkNumber(where, `values[${i}]`, values[i]);
    } else {
      throw new TypeError(`${where}: values must be a Float64Array or an array of numbers, not ${typeName(values)}`);
    }
    if (count === 0) return [];
    const pointer = M.valuesPointer(count) >>> 0;
    M.HEAPF64.set(values, pointer >>> 3);
    const units = M.formatMany(kind, count, packed);
    const start = M.joinedPointer() >>> 0;
    // ASCII texts come one byte a unit: the UTF-8 decoder reads them fastest.
    const joined = units >= 0
      ? ascii.decode(M.HEAPU8.subarray(start, start + units))
      : utf16.decode(M.HEAPU16.subarray(start >>> 1, (start >>> 1) - units));
    const endsIndex = M.endsPointer(count) >>> 2;
    const ends = M.HEAP32;
    const texts = new Array(count);
    for (let i = 0, from = 0; i < count; i++) {
      const to = ends[endsIndex + i];
      texts[i] = joined.substring(from, to);
      from = to;
    }
    return texts;
  }

  function readMany(where, kind, texts, packed, strict) {
    if (!Array.isArray(texts)) {
      throw new TypeError(`${where}: texts must be an array of strings, not ${typeName(texts)}`);
    }
    const count = texts.length;
    let total = 0;
    for (let i = 0; i < count; i++) {
      const text = texts[i];
      if (typeof text !== "string") {
        throw new TypeError(`${where}: texts[${i}] must be a string, not ${typeName(text)}`);
      }
      total += text.length;
    }
    const textsIndex = M.textsPointer(total) >>> 1;
    const endsIndex = M.endsPointer(count) >>> 2;
    const heap = M.HEAPU16;
    const ends = M.HEAP32;
    let at = textsIndex;
    for (let i = 0; i < count; i++) {
      const text = texts[i];
      for (let k = 0, n = text.length; k < n; k++) heap[at++] = text.charCodeAt(k);
      ends[endsIndex + i] = at - textsIndex;
    }
    const problems = M.readMany(kind, count, packed, strict);
    const valuesPointer = M.valuesPointer(count) >>> 0;
    const values = M.HEAPF64.slice(valuesPointer >>> 3, (valuesPointer >>> 3) + count);
    const errors = [];
    const warnings = [];
    if (problems > 0) {
      const p = M.problemsPointer() >>> 2;
      const ints = M.HEAP32.slice(p, p + problems * 6);
      for (let k = 0; k < problems * 6; k += 6) {
        const index = ints[k];
        const code = ints[k + 3];
        const caution = ints[k + 5];
        if (strict) {
          // The strict reader gives no reason.
          errors.push({
            index, position: 0, column: 0, length: 0, reason: "", code: "", codeNumber: -1,
            message: `cannot read ${quote(texts[index])} as ${NOUNS[kind]}`,
          });
        } else if (code !== 0) {
          const fields = {
            position: ints[k + 1],
            column: ints[k + 4],
            length: ints[k + 2],
            reason: reasons[code] ?? "",
            code: CODE_NAMES[code] ?? String(code),
            codeNumber: code,
          };
          errors.push({ index, ...fields, message: readMessage(texts[index], NOUNS[kind], fields) });
        } else {
          warnings.push({ index, caution: CAUTION_NAMES[caution] ?? String(caution), cautionText: cautions[caution] ?? "" });
        }
      }
    }
    return { values, errors, cautions: warnings };
  }

  const api = {
    version: M.version(),

    formatLength(value, options) {
      checkNumber("formatLength", "the value", value);
      return output(formatLengthCall(value, lengthSettings("formatLength", options)));
    },
    formatArea(value, options) {
      checkNumber("formatArea", "the value", value);
      return output(M.formatValue(KIND.area, value, lengthSettings("formatArea", options)));
    },
    formatVolume(value, options) {
      checkNumber("formatVolume", "the value", value);
      return output(M.formatValue(KIND.volume, value, lengthSettings("formatVolume", options)));
    },
    formatAngle(radians, options) {
      checkNumber("formatAngle", "the value", radians);
      return output(M.formatAngle(radians, angleSettings("formatAngle", options).precision));
    },
    formatScale(scale, options) {
      checkNumber("formatScale", "the value", scale);
      return output(M.formatScale(scale, scaleSettings("formatScale", options).architectural));
    },

    parseLength(text, options) {
      return readStrict("parseLength", KIND.length, text, lengthSettings("parseLength", options));
    },
    ...readers("Length", KIND.length, lengthSettings),
    ...readers("Area", KIND.area, lengthSettings),
    ...readers("Volume", KIND.volume, lengthSettings),
    ...readers("Angle", KIND.angle, angleMode),
    ...readers("Scale", KIND.scale, scaleMode),

    formatLengths(values, options) {
      return formatMany("formatLengths", KIND.length, values, lengthSettings("formatLengths", options));
    },
    formatAreas(values, options) {
      return formatMany("formatAreas", KIND.area, values, lengthSettings("formatAreas", options));
    },
    formatVolumes(values, options) {
      return formatMany("formatVolumes", KIND.volume, values, lengthSettings("formatVolumes", options));
    },
    readLengths(texts, options) {
      return readMany("readLengths", KIND.length, texts, lengthSettings("readLengths", options), false);
    },
    parseLengths(texts, options) {
      return readMany("parseLengths", KIND.length, texts, lengthSettings("parseLengths", options), true);
    },

    ReadError,
    ReadCode,
    ReadCaution,
  };
  return Object.freeze(api);
}

const riravu = await createRiravu();

export const {
  version,
  formatLength, formatArea, formatVolume, formatAngle, formatScale,
  parseLength, readLength, tryReadLength, readArea, tryReadArea, readVolume, tryReadVolume,
  readAngle, tryReadAngle, readScale, tryReadScale,
  formatLengths, formatAreas, formatVolumes, readLengths, parseLengths,
} = riravu;
export default riravu;

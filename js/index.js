// riravu: lengths, areas, volumes, angles and drawing scales between numbers
// in internal units (inches, square and cubic inches, radians, drawing/model
// ratios) and the text people read and type, by the same C++ core as the
// library's `riravu` tool and its Python package, compiled to WebAssembly.
//
// Importing is enough: the module is ready when the import resolves (a
// top-level await). Under Node.js the .wasm is read from the package
// folder; in the browser it is fetched beside this file. A CommonJS project
// requires index.cjs, which hands out the same API behind a promise.
//
// This file adapts the core to JavaScript and decides no rule of its own:
// the option names (in camelCase), their values and defaults, what a unit
// alone means, the missing values and the edges of the domain, the codes and
// every message come from the module (js/src/binding.cpp, over frontend/).
// It checks only JavaScript's types (a TypeError names the argument) and
// caches the settings the core resolved from each distinct options object.
// Nothing returned holds module memory: there is nothing to free.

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

// JavaScript's spelling of a core name: "unknown_unit" is unknownUnit,
// "area-unit" areaUnit.
function camelCase(name) {
  return name.replace(/[-_]([a-z])/g, (_, c) => c.toUpperCase());
}

/**
 * A text a reader refused: a RangeError, as a value out of the domain is.
 * `message` is the core's, as the tool prints it:
 *   cannot read "5 fx" as a length: unknown unit "fx" at 3
 * `position` and `length` give the offending span in UTF-16 units of `text`
 * (empty where something was missing; position -1 where the reader cannot
 * tell: the strict readers, a value out of range), `column` is position + 1
 * counted in code points (0 where it cannot tell), `reason` the English
 * reason, `code` its stable name (a key of ReadCode) and `codeNumber` its
 * number.
 */
export class ReadError extends RangeError {
  constructor(message, fields) {
    super(message);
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

function typeName(value) {
  if (value === null) return "null";
  if (Array.isArray(value)) return "an array";
  const type = typeof value;
  return type === "object" ? "an object" : type === "undefined" ? "undefined" : `a ${type}`;
}

// The JavaScript type of each type of option, and how a message says it.
const JS_TYPES = {
  choice: ["string", "a string"],
  count: ["number", "a number"],
  flag: ["boolean", "true or false"],
};

// A value of an option as the core reads it: true is "true", 2 is "2".
function textOf(value) {
  return typeof value === "boolean" ? (value ? "true" : "false") : String(value);
}

// Settings handles cached before the cache is emptied.
const CACHE_LIMIT = 256;

// ---- One instance of the module -----------------------------------------------

/**
 * A separate instance of the module, with its own decimal separator: "." or
 * "," (the library fixes its separator at its first read or write, so each
 * separator needs an instance of its own). Returns an object with the same
 * functions as this module's exports, which use ".".
 */
export async function createRiravu(options = {}) {
  if (options === null || typeof options !== "object" || Array.isArray(options)) {
    throw new TypeError(`createRiravu: options must be an object, not ${typeName(options)}`);
  }
  for (const name in options) {
    if (name !== "decimalSeparator" && name !== "maximumListMemory") {
      throw new TypeError(`createRiravu: unknown option "${name}"; the options are decimalSeparator and maximumListMemory`);
    }
  }
  const limit = options.maximumListMemory;
  if (limit !== undefined && !(typeof limit === "number" && Number.isInteger(limit) && limit >= 65536 && limit < 2 ** 32)) {
    throw new RangeError(`createRiravu: maximumListMemory must be a whole number of bytes from 65536 to 2^32 - 1, not ${typeof limit === "number" ? limit : typeName(limit)}`);
  }
  const separator = options.decimalSeparator ?? ".";
  if (separator !== "." && separator !== ",") {
    throw new RangeError(`createRiravu: decimalSeparator must be "." or ",", not ${JSON.stringify(separator)}`);
  }
  const wasm = await compiledModule();
  const M = await createRiravuModule({
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
      return {};
    },
  });
  M.setDecimalSeparator(separator.charCodeAt(0));
  if (limit !== undefined) M.setListMemoryLimit(limit);
  return bind(M, limit !== undefined);
}

function bind(M, ownLimit) {
  // The module's own exports, without the loader's wrappers: each wrapper
  // puts the export in its place at its first call, made here with
  // arguments that change nothing (handle -1 is no settings).
  const raw = {};
  for (const [name, args] of [["rv_format", [-1, 0]], ["rv_read", [-1, 0]], ["rv_input", [0]], ["rv_values", [0]],
    ["rv_format_many", [-1, 0]], ["rv_joined", []], ["rv_joined_units", []], ["rv_text_ends", []], ["rv_ids", []], ["rv_texts", [0]], ["rv_ends", [0]], ["rv_read_many", [-1, 0]],
    ["rv_problems", []], ["rv_output", []], ["rv_result", []], ["rv_refused", []]]) {
    M[`_${name}`](...args);
    raw[name] = M[`_${name}`];
  }
  const rvFormat = raw.rv_format;
  const refused = raw.rv_refused;
  // The most the buffers of a list call may hold, and how a refusal says it.
  const listLimit = M.listMemoryLimit();
  const limitText = ownLimit
    ? `${listLimit} bytes, the instance's maximumListMemory`
    : `${listLimit / 2 ** 20} MiB, all the WebAssembly memory the module can have`;
  function memoryError(where, count, what) {
    return new RangeError(`${where}: ${count} ${what} need more memory than the module may take (${limitText}); pass the list in parts`);
  }
  const rvRead = raw.rv_read;
  const outIndex = raw.rv_output() >>> 1;
  const result = raw.rv_result() >>> 0;
  const valueIndex = result >>> 3;
  let inIndex = raw.rv_input(0) >>> 1;
  let inCapacity = 1024;
  const utf16 = new TextDecoder("utf-16le");
  const ascii = new TextDecoder("utf-8");

  // ---- The core's tables ------------------------------------------------------
  const names = M.names();
  const KINDS = names.kinds;
  const CODES = names.codes.map(camelCase);
  const REASONS = names.reasons;
  const CAUTIONS = names.cautions.map(camelCase);
  const CAUTION_TEXTS = names.cautionTexts;
  const kindsOf = (bits) => KINDS.filter((_, k) => (bits & (1 << k)) !== 0);
  const optionTable = Object.freeze(M.optionTable().map((o) => Object.freeze({
    name: o.name,
    coreName: o.coreName,
    type: o.type,
    choices: Object.freeze(o.choices),
    writes: Object.freeze(kindsOf(o.writes)),
    reads: Object.freeze(kindsOf(o.reads)),
    help: o.help,
  })));
  const ReadCode = Object.freeze(Object.fromEntries(CODES.map((n, i) => [n, i])));
  const ReadCaution = Object.freeze(Object.fromEntries(CAUTIONS.map((n, i) => [n, i])));
  // The options of each kind by their JavaScript names (two kinds may have
  // options of one name): the core name, JavaScript type, the values the
  // core made of the JavaScript values given so far, and the option's weight
  // in the numbers that key cached settings: the options' values in mixed
  // radix (a choice has its choices and "not given", a count 0 to 9 and "not
  // given", a flag three values), in a second number from the option where
  // the first would pass 2^53.
  const byKind = KINDS.map((kind) => {
    const byName = Object.create(null);
    let weight = 1;
    let lane = 0;
    for (const o of optionTable) {
      if (!o.writes.includes(kind) && !o.reads.includes(kind)) continue;
      const [jsType, words] = JS_TYPES[o.type];
      const radix = o.type === "choice" ? o.choices.length + 1 : o.type === "count" ? 11 : 3;
      if (weight * radix > Number.MAX_SAFE_INTEGER) {
        if (lane === 1) throw new Error("riravu: the option table is too large for its keys");
        lane = 1;
        weight = 1;
      }
      byName[o.name] = { coreName: o.coreName, jsType, words, weight, lane, values: new Map() };
      weight *= radix;
    }
    return byName;
  });

  // ---- Settings handles ----------------------------------------------------------
  // The core resolves an options object once (Set for each option, then
  // Resolve) into settings the module keeps by handle; the handles are cached
  // here by a number made of the values the core made of the options (a
  // string of two numbers for a table too large for one), so a call with
  // options already seen costs a loop over its keys and a lookup.
  const caches = KINDS.map(() => new Map());
  const strictCaches = KINDS.map(() => new Map());
  let cached = 0;
  let defaults;
  let strictDefaults;

  function resolve(kind, options, reader, strict) {
    M.beginOptions(kind);
    if (options !== undefined) {
      for (const name in options) {
        const value = options[name];
        if (value === undefined || (reader && name === "onCaution")) continue;
        // A name of no option goes to the core as no name at all (not even a
        // core name such as "no-marker"), for its message about `name`.
        const info = byKind[kind][name];
        const text = info === undefined ? "" : textOf(value);
        const set = M.setOption(info === undefined ? "" : info.coreName, text, name);
        if (set === 1) throw new TypeError(M.lastMessage());
        if (set !== 0) throw new RangeError(M.lastMessage());
      }
    }
    if (strict) M.setOption("strict", "true", "strict");
    const handle = M.resolveOptions();
    if (handle < 0) throw new RangeError(M.lastMessage());
    return handle;
  }

  function resetHandles() {
    for (const cache of [...caches, ...strictCaches]) cache.clear();
    cached = 0;
    M.resetSettings();
    defaults = KINDS.map((_, k) => resolve(k, undefined, false, false));
    strictDefaults = KINDS.map((_, k) => resolve(k, undefined, false, true));
  }
  resetHandles();

  // The TypeError of option `name` given a value not of its JavaScript
  // type: the core's message where it refuses the value's text too
  // (noMarker: "maybe"), else one that names the type.
  function typeError(where, kind, name, info, value) {
    const type = typeof value;
    if (type === "string" || type === "number" || type === "boolean") {
      M.beginOptions(kind);
      if (M.setOption(info.coreName, textOf(value), name) !== 0) return new TypeError(M.lastMessage());
    }
    return new TypeError(`${where}: ${name} must be ${info.words}, not ${typeName(value)}`);
  }

  // The settings handle of `options` for a value of `kind`: the defaults
  // when none are given. `reader`: the call reads, and takes onCaution;
  // `strict`: the strict reader whatever the options say (parseLength).
  function handleOf(where, kind, options, reader, strict) {
    if (options === undefined) return strict ? strictDefaults[kind] : defaults[kind];
    if (options === null || typeof options !== "object" || Array.isArray(options)) {
      throw new TypeError(`${where}: options must be an object, not ${typeName(options)}`);
    }
    const byName = byKind[kind];
    let key = 0;
    let high = 0;
    for (const name in options) {
      const value = options[name];
      if (value === undefined) continue;
      const info = byName[name];
      if (info === undefined) {
        if (reader && name === "onCaution") {
          if (typeof value !== "function") {
            throw new TypeError(`${where}: onCaution must be a function, not ${typeName(value)}`);
          }
          continue;
        }
        return resolve(kind, options, reader, strict);  // throws: the core names it
      }
      let index = info.values.get(value);
      if (index === undefined) {
        if (typeof value !== info.jsType) throw typeError(where, kind, name, info, value);
        index = M.optionValue(kind, info.coreName, textOf(value));
        if (index < 0) return resolve(kind, options, reader, strict);  // throws the core's message
        info.values.set(value, index);
      }
      if (info.lane === 0) key += (index + 1) * info.weight;
      else high += (index + 1) * info.weight;
    }
    if (high !== 0) key = `${key}:${high}`;
    else if (key === 0) return strict ? strictDefaults[kind] : defaults[kind];
    const cache = (strict ? strictCaches : caches)[kind];
    let handle = cache.get(key);
    if (handle === undefined) {
      if (cached >= CACHE_LIMIT) resetHandles();
      handle = resolve(kind, options, reader, strict);
      cache.set(key, handle);  // resetHandles empties the maps, keeps them
      cached++;
    }
    return handle;
  }

  // The module object holds hundreds of properties: the hot paths keep
  // theirs. A view of the memory is replaced when the memory grows, which
  // detaches the old one (its length becomes 0).
  let units16 = M.HEAPU16;
  let floats = M.HEAPF64;
  function heap16() {
    if (units16.length === 0) units16 = M.HEAPU16;
    return units16;
  }
  function heapF64() {
    if (floats.length === 0) floats = M.HEAPF64;
    return floats;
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

  // Writes `text` into the input buffer; its length in units.
  function input(text) {
    const n = text.length;
    if (n > inCapacity) {
      const at = raw.rv_input(n) >>> 1;
      if (refused() !== 0) throw new RangeError(`a text of ${n} units needs more memory than the module may take (${limitText})`);
      inIndex = at;
      inCapacity = n;
    }
    const heap = heap16();
    const base = inIndex;
    for (let i = 0; i < n; i++) heap[base + i] = text.charCodeAt(i);
    return n;
  }

  // ---- Writing -------------------------------------------------------------------

  // The text of `value` with the settings of `handle`: null for a missing
  // value (null, undefined, NaN), a RangeError with the core's message for
  // one no text can hold (an infinity, a value whose text would overflow).
  function write(where, handle, value) {
    if (typeof value !== "number") {
      if (value === null || value === undefined) return null;
      throw new TypeError(`${where}: the value must be a number, not ${typeName(value)}`);
    }
    const n = rvFormat(handle, value);
    if (n >= 0) return output(n);
    if (n === -1) return null;
    throw new RangeError(M.writeMessage(handle, value, -2 - n));
  }

  // formatLengths and its kin: one text a value, null for a missing one.
  function writeMany(where, kind, values, options) {
    const handle = handleOf(where, kind, options, false, false);
    let count;
    let numbers = values;
    if (values instanceof Float64Array) {
      count = values.length;
      if (count * 8 > listLimit) throw memoryError(where, count, "values");
    } else if (Array.isArray(values)) {
      count = values.length;
      // Before any allocation: the doubles alone would not fit.
      if (count * 8 > listLimit) throw memoryError(where, count, "values");
      numbers = new Float64Array(count);
      for (let i = 0; i < count; i++) {
        const value = values[i];
        if (typeof value === "number") numbers[i] = value;
        else if (value === null || value === undefined) numbers[i] = NaN;
        else throw new TypeError(`${where}: values[${i}] must be a number, not ${typeName(value)}`);
      }
    } else {
      throw new TypeError(`${where}: values must be a Float64Array or an array of numbers, not ${typeName(values)}`);
    }
    if (count === 0) return [];
    const pointer = raw.rv_values(count) >>> 0;
    if (refused() !== 0) throw memoryError(where, count, "values");
    M.HEAPF64.set(numbers, pointer >>> 3);
    const distinct = raw.rv_format_many(handle, count);
    if (refused() !== 0) throw memoryError(where, count, "values");
    if (distinct < 0) {
      const index = -1 - distinct;
      const code = M.HEAP32[(result + 8 + 12) >>> 2];
      throw new RangeError(`values[${index}]: ${M.writeMessage(handle, numbers[index], code)}`);
    }
    // Each distinct text made once, from one decode of them all; ASCII texts
    // come one byte a unit, which the UTF-8 decoder reads fastest.
    const start = raw.rv_joined() >>> 0;
    const units = raw.rv_joined_units();
    const joined = units >= 0
      ? ascii.decode(M.HEAPU8.subarray(start, start + units))
      : utf16.decode(M.HEAPU16.subarray(start >>> 1, (start >>> 1) + (-1 - units)));
    const ints = M.HEAP32;
    const endsIndex = raw.rv_text_ends() >>> 2;
    const strings = new Array(distinct);
    for (let d = 0, from = 0; d < distinct; d++) {
      const to = ints[endsIndex + d];
      strings[d] = joined.substring(from, to);
      from = to;
    }
    const idsIndex = raw.rv_ids() >>> 2;
    const texts = new Array(count);
    for (let i = 0; i < count; i++) {
      const id = ints[idsIndex + i];
      texts[i] = id >= 0 ? strings[id] : null;
    }
    return texts;
  }

  // ---- Reading -------------------------------------------------------------------

  // The reading the last reader left, as tryRead* returns it, with the
  // message a person reads: why the text was refused, or its caution.
  function reading() {
    const ints = M.HEAP32;
    const i = (result + 8) >>> 2;
    const ok = ints[i] !== 0;
    const code = ints[i + 3];
    const caution = ints[i + 5];
    return {
      ok,
      value: ok ? M.HEAPF64[valueIndex] : 0,
      position: ints[i + 1],
      column: ints[i + 4],
      length: ints[i + 2],
      reason: REASONS[code] ?? "",
      code: CODES[code] ?? String(code),
      codeNumber: code,
      caution: CAUTIONS[caution] ?? String(caution),
      cautionText: CAUTION_TEXTS[caution] ?? "",
      message: !ok ? M.lastReadMessage() : caution !== 0 ? M.lastCautionMessage() : "",
    };
  }

  // What tryRead* gives for a missing text: a missing value, read.
  function missingReading() {
    return {
      ok: true, value: null, position: 0, column: 0, length: 0, reason: "", code: "ok", codeNumber: 0,
      caution: "none", cautionText: "", message: "",
    };
  }

  function readError(r, text) {
    const { ok, value, caution, cautionText, message, ...fields } = r;
    return new ReadError(message, { text, ...fields });
  }

  // read<Kind>: the value of `text`, null for a missing text; a ReadError
  // when it cannot be read; a caution goes to options.onCaution.
  function readOne(where, kind, text, options, strict) {
    const handle = handleOf(where, kind, options, true, strict);
    if (typeof text !== "string") {
      if (text === null || text === undefined) return null;
      throw new TypeError(`${where}: the text must be a string, not ${typeName(text)}`);
    }
    const answer = rvRead(handle, input(text));
    if (answer === 0) return heapF64()[valueIndex];
    if ((answer & 255) !== 0) {
      if (strict) return NaN;
      throw readError(reading(), text);
    }
    const value = heapF64()[valueIndex];
    const onCaution = options?.onCaution;
    if (onCaution !== undefined) onCaution(CAUTIONS[answer >> 8], M.lastCautionMessage());
    return value;
  }

  function tryReadOne(where, kind, text, options) {
    const handle = handleOf(where, kind, options, true, false);
    if (typeof text !== "string") {
      if (text === null || text === undefined) return missingReading();
      throw new TypeError(`${where}: the text must be a string, not ${typeName(text)}`);
    }
    const answer = rvRead(handle, input(text));
    const r = reading();
    const onCaution = options?.onCaution;
    if (answer !== 0 && (answer & 255) === 0 && onCaution !== undefined) onCaution(r.caution, r.message);
    return r;
  }

  // readLengths and parseLengths: the values (NaN where a text is missing or
  // refused), the refused texts and the texts read with a caution.
  function readMany(where, kind, texts, options, strict) {
    const handle = handleOf(where, kind, options, true, strict);
    if (!Array.isArray(texts)) {
      throw new TypeError(`${where}: texts must be an array of strings, not ${typeName(texts)}`);
    }
    const count = texts.length;
    // Before any allocation: the ends and values alone would not fit.
    if (count * 12 > listLimit) throw memoryError(where, count, "texts");
    let total = 0;
    for (let i = 0; i < count; i++) {
      const text = texts[i];
      if (typeof text === "string") total += text.length;
      else if (text !== null && text !== undefined) {
        throw new TypeError(`${where}: texts[${i}] must be a string, not ${typeName(text)}`);
      }
    }
    if (total * 2 + count * 12 > listLimit) throw memoryError(where, count, "texts");
    const textsIndex = raw.rv_texts(total) >>> 1;
    if (refused() !== 0) throw memoryError(where, count, "texts");
    const endsIndex = raw.rv_ends(count) >>> 2;
    if (refused() !== 0) throw memoryError(where, count, "texts");
    const heap = M.HEAPU16;
    const ends = M.HEAP32;
    let at = textsIndex;
    for (let i = 0; i < count; i++) {
      const text = texts[i];
      if (typeof text === "string") {
        for (let k = 0, n = text.length; k < n; k++) heap[at++] = text.charCodeAt(k);
        ends[endsIndex + i] = at - textsIndex;
      } else {
        ends[endsIndex + i] = -1 - (at - textsIndex);
      }
    }
    const problems = raw.rv_read_many(handle, count);
    if (refused() !== 0) throw memoryError(where, count, "texts");
    const valuesIndex = raw.rv_values(count) >>> 3;
    if (refused() !== 0) throw memoryError(where, count, "texts");
    const values = M.HEAPF64.slice(valuesIndex, valuesIndex + count);
    const errors = [];
    const cautions = [];
    if (problems > 0) {
      const p = raw.rv_problems() >>> 2;
      const ints = M.HEAP32.slice(p, p + problems * 6);
      const messages = [];
      for (let k = 0; k < problems; k++) messages.push(M.problemMessage(handle, k));
      const onCaution = options?.onCaution;
      for (let k = 0; k < problems; k++) {
        const f = k * 6;
        const index = ints[f];
        const code = ints[f + 3];
        const caution = ints[f + 5];
        if (code !== 0) {
          errors.push({
            index, position: ints[f + 1], column: ints[f + 4], length: ints[f + 2],
            reason: REASONS[code] ?? "", code: CODES[code] ?? String(code), codeNumber: code,
            message: messages[k],
          });
        } else {
          cautions.push({ index, caution: CAUTIONS[caution], cautionText: CAUTION_TEXTS[caution], message: messages[k] });
          if (onCaution !== undefined) onCaution(CAUTIONS[caution], messages[k], index);
        }
      }
    }
    return { values, errors, cautions };
  }

  // ---- The API -------------------------------------------------------------------

  const LENGTH = 0;
  const AREA = 1;
  const VOLUME = 2;
  const ANGLE = 3;
  const SCALE = 4;

  const api = {
    version: M.version(),
    optionTable,
    // The core's noun of each kind, for messages: { area: "an area", ... }.
    nouns: Object.freeze(Object.fromEntries(KINDS.map((kind, k) => [kind, names.nouns[k]]))),

    formatLength(value, options) {
      // The defaults without a lookup: the commonest call.
      return write("formatLength", options === undefined ? defaults[LENGTH] : handleOf("formatLength", LENGTH, options, false, false), value);
    },
    formatArea(value, options) {
      return write("formatArea", handleOf("formatArea", AREA, options, false, false), value);
    },
    formatVolume(value, options) {
      return write("formatVolume", handleOf("formatVolume", VOLUME, options, false, false), value);
    },
    formatAngle(radians, options) {
      return write("formatAngle", handleOf("formatAngle", ANGLE, options, false, false), radians);
    },
    formatScale(scale, options) {
      return write("formatScale", handleOf("formatScale", SCALE, options, false, false), scale);
    },

    parseLength(text, options) {
      return readOne("parseLength", LENGTH, text, options, true);
    },
    readLength(text, options) {
      return readOne("readLength", LENGTH, text, options, false);
    },
    tryReadLength(text, options) {
      return tryReadOne("tryReadLength", LENGTH, text, options);
    },
    readArea(text, options) {
      return readOne("readArea", AREA, text, options, false);
    },
    tryReadArea(text, options) {
      return tryReadOne("tryReadArea", AREA, text, options);
    },
    readVolume(text, options) {
      return readOne("readVolume", VOLUME, text, options, false);
    },
    tryReadVolume(text, options) {
      return tryReadOne("tryReadVolume", VOLUME, text, options);
    },
    readAngle(text, options) {
      return readOne("readAngle", ANGLE, text, options, false);
    },
    tryReadAngle(text, options) {
      return tryReadOne("tryReadAngle", ANGLE, text, options);
    },
    readScale(text, options) {
      return readOne("readScale", SCALE, text, options, false);
    },
    tryReadScale(text, options) {
      return tryReadOne("tryReadScale", SCALE, text, options);
    },

    formatLengths(values, options) {
      return writeMany("formatLengths", LENGTH, values, options);
    },
    formatAreas(values, options) {
      return writeMany("formatAreas", AREA, values, options);
    },
    formatVolumes(values, options) {
      return writeMany("formatVolumes", VOLUME, values, options);
    },
    readLengths(texts, options) {
      return readMany("readLengths", LENGTH, texts, options, false);
    },
    parseLengths(texts, options) {
      return readMany("parseLengths", LENGTH, texts, options, true);
    },

    ReadError,
    ReadCode,
    ReadCaution,
  };
  return Object.freeze(api);
}

const riravu = await createRiravu();

export const {
  version, optionTable, ReadCode, ReadCaution,
  formatLength, formatArea, formatVolume, formatAngle, formatScale,
  parseLength, readLength, tryReadLength, readArea, tryReadArea, readVolume, tryReadVolume,
  readAngle, tryReadAngle, readScale, tryReadScale,
  formatLengths, formatAreas, formatVolumes, readLengths, parseLengths,
} = riravu;
export default riravu;

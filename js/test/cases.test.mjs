// The table of cases every face passes (tests/cases/cases.tsv, its format in
// tests/cases/README.md), run through the package: each row through the
// scalar call of its kind (formatLength, readLength, tryReadLength, ...) and,
// for lengths, areas and volumes, the list calls too; the ',' rows in an
// instance made with that separator. A row is skipped only where its `skip`
// column names js. Then the package's options, by function, against the
// core's table as the table's "# option" lines list it.
// Run with node --test after the wasm build.

import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import * as riravu from "../index.js";

const TABLE = new URL("../../tests/cases/cases.tsv", import.meta.url);
const COLUMNS = ["op", "kind", "options", "separator", "input", "expected", "code", "column", "caution", "message", "skip"];
const MISSING = "\\N";

// A text column's text: \\ \t \n \r and \u{XXXX}.
function unescape(cell) {
  return cell.replace(/\\(u\{([0-9A-Fa-f]{1,6})\}|.)/gs, (all, what, hex) => {
    if (hex !== undefined) {
      const cp = Number.parseInt(hex, 16);
      // A lone surrogate stays one unit, as the table means it.
      return cp >= 0xd800 && cp <= 0xdfff ? String.fromCharCode(cp) : String.fromCodePoint(cp);
    }
    const simple = { "\\": "\\", t: "\t", n: "\n", r: "\r" }[what];
    if (simple === undefined) throw new Error(`unknown escape ${all}`);
    return simple;
  });
}

// The rows, and the "# option NAME TYPE CHOICES writes=KINDS reads=KINDS" lines.
function load() {
  const rows = [];
  const options = [];
  const lines = readFileSync(TABLE, "utf8").split("\n");
  let header = false;
  lines.forEach((line, i) => {
    const number = i + 1;
    const option = /^# option (\S+) (\S+) (\S+) writes=(\S+) reads=(\S+)$/.exec(line);
    if (option) {
      const kinds = (list) => (list === "-" ? [] : list.split(","));
      options.push({ name: option[1], type: option[2], choices: option[3] === "-" ? [] : option[3].split(","), writes: kinds(option[4]), reads: kinds(option[5]) });
      return;
    }
    if (line === "" || line.startsWith("#")) return;
    const cells = line.split("\t");
    if (!header) {
      assert.deepEqual(cells, COLUMNS, `cases.tsv:${number}: the header`);
      header = true;
      return;
    }
    assert.equal(cells.length, COLUMNS.length, `cases.tsv:${number}: ${cells.length} columns`);
    const c = Object.fromEntries(COLUMNS.map((name, k) => [name, cells[k]]));
    const skip = {};
    for (const part of c.skip.split(";")) {
      const at = part.indexOf(":");
      if (at > 0) skip[part.slice(0, at).trim()] = part.slice(at + 1).trim();
    }
    rows.push({
      line: number,
      op: c.op,
      kind: c.kind,
      options: c.options.split(" ").filter((w) => w !== "").map((word) => {
        const eq = word.indexOf("=");
        return eq < 0 ? [word, "true"] : [word.slice(0, eq), word.slice(eq + 1)];
      }),
      separator: c.separator,
      input: c.input === MISSING ? null : unescape(c.input),
      expected: c.expected === MISSING ? null : unescape(c.expected),
      code: c.code,
      column: c.column === "" ? null : Number(c.column),
      caution: c.caution,
      message: unescape(c.message),
      skip,
    });
  });
  return { rows, options };
}

// JavaScript's spelling of a core name: "area-unit" is areaUnit,
// "unknown_unit" unknownUnit.
const camelCase = (name) => name.replace(/[-_]([a-z])/g, (_, c) => c.toUpperCase());
const { rows, options: tableOptions } = load();
const typeOf = Object.fromEntries(tableOptions.map((o) => [o.name, o.type]));

// The options object of a row: a count as a number, a flag as a boolean
// (the values Set takes for true and false), anything else as the string it
// is, which the package refuses as a JavaScript caller's mistake.
function optionsOf(row) {
  const out = {};
  for (const [name, value] of row.options) {
    const type = typeOf[name];
    let v = value;
    if (type === "count" && /^[0-9]+$/.test(value)) v = Number(value);
    if (type === "flag" && ["true", "1", ""].includes(value)) v = true;
    if (type === "flag" && ["false", "0"].includes(value)) v = false;
    out[camelCase(name)] = v;
  }
  return out;
}

// The message as JavaScript spells the option names in it.
function spelled(message) {
  let out = message;
  for (const o of tableOptions) {
    if (o.name.includes("-")) out = out.replaceAll(o.name, camelCase(o.name));
  }
  return out;
}

function numberOf(text) {
  if (text === null) return null;
  return { nan: NaN, inf: Infinity, "-inf": -Infinity }[text] ?? Number(text);
}

const Kind = (kind) => kind[0].toUpperCase() + kind.slice(1);
const LISTS = { length: "Lengths", area: "Areas", volume: "Volumes" };

// The error the row's options make, or null where the core takes them:
// an unknown name is a TypeError, a value refused a RangeError, or a
// TypeError where the value is not of the option's JavaScript type.
function checkOptionError(row, call) {
  const expected = { unknown_option: [TypeError], bad_value: [RangeError, TypeError], conflict: [RangeError] }[row.code];
  if (expected === undefined) return false;
  assert.throws(call, (e) => {
    assert.ok(expected.some((type) => e instanceof type), `${e.name}: ${e.message}`);
    assert.ok(!(e instanceof riravu.ReadError));
    assert.equal(e.message, spelled(row.message));
    return true;
  });
  return true;
}

function runFormat(api, row, where) {
  const call = api[`format${Kind(row.kind)}`];
  const options = optionsOf(row);
  const value = numberOf(row.input);
  if (checkOptionError(row, () => call(value, options))) return;
  if (row.code !== "ok") {
    assert.throws(() => call(value, options), (e) => {
      assert.ok(e instanceof RangeError && !(e instanceof api.ReadError), `${e.name}: ${e.message}`);
      assert.equal(e.message, row.message);
      return true;
    }, where);
    if (LISTS[row.kind]) {
      assert.throws(() => api[`format${LISTS[row.kind]}`]([1, value], options), { name: "RangeError", message: `values[1]: ${row.message}` }, where);
    }
    return;
  }
  assert.equal(call(value, options), row.expected, where);
  if (LISTS[row.kind]) {
    assert.deepEqual(api[`format${LISTS[row.kind]}`]([value, value], options), [row.expected, row.expected], `${where}: the list call`);
  }
}

function runRead(api, row, where) {
  const kind = Kind(row.kind);
  const options = optionsOf(row);
  if (checkOptionError(row, () => api[`read${kind}`](row.input, options))) return;
  const heard = [];
  const withCaution = { ...options, onCaution: (caution, message) => heard.push([caution, message]) };
  const reading = api[`tryRead${kind}`](row.input, withCaution);
  assert.equal(reading.caution, camelCase(row.caution), `${where}: caution`);
  assert.equal(reading.code, camelCase(row.code), `${where}: code`);
  assert.equal(reading.codeNumber, api.ReadCode[camelCase(row.code)], where);
  if (row.code === "ok") {
    const value = numberOf(row.expected);
    assert.ok(reading.ok, where);
    assert.ok(Object.is(reading.value, value), `${where}: ${reading.value} is not ${row.expected}`);
    assert.equal(reading.message, row.message, `${where}: the caution's message`);
    assert.deepEqual(heard, row.caution === "none" ? [] : [[camelCase(row.caution), row.message]], `${where}: onCaution`);
    heard.length = 0;
    assert.ok(Object.is(api[`read${kind}`](row.input, withCaution), value), where);
    assert.equal(heard.length, row.caution === "none" ? 0 : 1, `${where}: onCaution of read${kind}`);
    if (row.kind === "length") {
      const many = api.readLengths([row.input, row.input], withCaution);
      const asListed = value === null ? NaN : value;
      assert.ok(Object.is(many.values[0], asListed) && Object.is(many.values[1], asListed), `${where}: readLengths`);
      assert.deepEqual(many.errors, [], where);
      assert.deepEqual(many.cautions.map((c) => [c.index, c.caution, c.message]),
                       row.caution === "none" ? [] : [0, 1].map((i) => [i, camelCase(row.caution), row.message]), where);
    }
    return;
  }
  assert.equal(reading.ok, false, where);
  assert.equal(reading.message, row.message, `${where}: message`);
  if (row.column === null) {
    assert.deepEqual([reading.position, reading.column], [-1, 0], `${where}: no column`);
  } else {
    assert.equal(reading.column, row.column, `${where}: column`);
  }
  assert.throws(() => api[`read${kind}`](row.input, options), (e) => {
    assert.ok(e instanceof api.ReadError && e instanceof RangeError, `${e.name}: ${e.message}`);
    assert.deepEqual([e.message, e.code, e.column, e.text], [row.message, camelCase(row.code), reading.column, row.input]);
    return true;
  }, where);
  if (row.kind === "length") {
    const many = api.readLengths(["1", row.input], options);
    assert.ok(Number.isNaN(many.values[1]), where);
    assert.deepEqual(many.errors.map((e) => [e.index, e.code, e.column, e.message]), [[1, camelCase(row.code), reading.column, row.message]], where);
  }
}

test(`every row of the table of cases (${rows.length} rows)`, async () => {
  assert.ok(rows.length >= 300, `${rows.length} rows`);
  const instances = { ".": riravu, ",": await riravu.createRiravu({ decimalSeparator: "," }) };
  const skipped = [];
  const failures = [];
  for (const row of rows) {
    const where = `cases.tsv:${row.line}: ${row.op} ${row.kind} [${row.options.map((o) => o.join("=")).join(" ")}] ${row.separator} ${JSON.stringify(row.input)}`;
    if (row.skip.js !== undefined) {
      skipped.push(`${where}: ${row.skip.js}`);
      continue;
    }
    try {
      (row.op === "format" ? runFormat : runRead)(instances[row.separator], row, where);
    } catch (error) {
      failures.push(error.message);
    }
  }
  if (skipped.length > 0) console.log(`# skipped for js:\n# ${skipped.join("\n# ")}`);
  assert.deepEqual(failures, [], `${failures.length} rows failed`);
});

// The functions of the package, by the kind they take and whether they read.
const FUNCTIONS = [
  ["formatLength", "length", false], ["formatArea", "area", false], ["formatVolume", "volume", false],
  ["formatAngle", "angle", false], ["formatScale", "scale", false],
  ["formatLengths", "length", false], ["formatAreas", "area", false], ["formatVolumes", "volume", false],
  ["readLength", "length", true], ["tryReadLength", "length", true], ["parseLength", "length", true],
  ["readLengths", "length", true], ["parseLengths", "length", true],
  ["readArea", "area", true], ["tryReadArea", "area", true], ["readVolume", "volume", true],
  ["tryReadVolume", "volume", true], ["readAngle", "angle", true], ["tryReadAngle", "angle", true],
  ["readScale", "scale", true], ["tryReadScale", "scale", true],
];

test("the package's options are the core's, function by function", () => {
  // The table the module exports is the one the table of cases lists.
  assert.deepEqual(riravu.optionTable.map((o) => ({ name: o.coreName, type: o.type, choices: [...o.choices], writes: [...o.writes], reads: [...o.reads] })),
                   tableOptions);
  assert.deepEqual(riravu.optionTable.map((o) => o.name), tableOptions.map((o) => camelCase(o.name)));
  const sample = { choice: (o) => o.choices[o.choices.length - 1], count: () => 2, flag: () => true };
  const takes = (o, kind) => o.writes.includes(kind) || o.reads.includes(kind);
  const names = [...new Set(tableOptions.map((o) => o.name))];
  for (const [name, kind, reads] of FUNCTIONS) {
    const argument = name.endsWith("s") ? (reads ? ["1"] : [1]) : reads ? "1" : 1;
    const accepted = [];
    for (const coreName of names) {
      // Two kinds may have options of one name: the one of this kind, if any.
      const ofName = tableOptions.filter((o) => o.name === coreName);
      const o = ofName.find((x) => takes(x, kind)) ?? ofName[0];
      const options = { [camelCase(coreName)]: sample[o.type](o) };
      try {
        riravu[name](argument, options);
        accepted.push(coreName);
      } catch (e) {
        assert.ok(e instanceof TypeError, `${name} ${coreName}: ${e.message}`);
        assert.match(e.message, /^unknown option "/, `${name} ${coreName}`);
      }
    }
    // A function takes every option of its kind, the ones the other
    // direction uses too (ignored), so that one options object serves both.
    assert.deepEqual(accepted, names.filter((n) => tableOptions.some((o) => o.name === n && takes(o, kind))), name);
    // onCaution is the readers' own.
    const onCaution = () => riravu[name](argument, { onCaution() {} });
    if (reads) onCaution();
    else assert.throws(onCaution, { name: "TypeError", message: /unknown option "onCaution"/ }, name);
  }
});

test("index.d.ts lists the options of each kind", () => {
  const types = readFileSync(new URL("../index.d.ts", import.meta.url), "utf8");
  for (const kind of ["length", "area", "volume", "angle", "scale"]) {
    const body = new RegExp(`export interface ${Kind(kind)}Options \\{([^}]*)\\}`).exec(types);
    assert.ok(body, `${Kind(kind)}Options`);
    const names = [...body[1].matchAll(/^\s*(\w+)\?:/gm)].map((m) => m[1]);
    const ofKind = tableOptions.filter((o) => o.writes.includes(kind) || o.reads.includes(kind)).map((o) => camelCase(o.name));
    assert.deepEqual(names, [...new Set(ofKind)], `${Kind(kind)}Options`);
  }
});

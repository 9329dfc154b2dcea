// The dimension field page, built on the package's <riravu-length-input>
// (riravu/element): every value shown is read and written by the package.
// The page keeps one package instance per decimal mark (the library fixes
// its separator once per instance): the package's own (".") and one made
// with createRiravu({ decimalSeparator: "," }) the first time "," is chosen.
// The settings are kept in localStorage between visits.

import riravu, { createRiravu } from "./riravu/index.js";
import "./riravu/element.js";

const $ = (id) => document.getElementById(id);
const instances = { ".": riravu };
let api = riravu;

// ---- Settings ---------------------------------------------------------------

// What each choice of "Units" means to the package: a metric unit is the
// decimal format in that unit, so that a bare 1200 is 1200 mm.
const UNITS = {
  "feet-inches": { format: "feet-inches" },
  fractional: { format: "fractional" },
  in: { format: "decimal", unit: "in" },
  "decimal-feet": { format: "decimal-feet" },
  engineering: { format: "engineering" },
  yd: { format: "decimal", unit: "yd" },
  mm: { format: "decimal", unit: "mm" },
  cm: { format: "decimal", unit: "cm" },
  m: { format: "decimal", unit: "m" },
  usft: { format: "decimal", unit: "usft" },
  "station-100ft": { format: "station", stationLength: "100ft" },
  "station-1000m": { format: "station", stationLength: "1000m" },
  scientific: { format: "scientific", unit: "mm" },
};
const isFraction = (units) => units === "feet-inches" || units === "fractional";
// Decimals a metric user expects first, by unit.
const FIRST_DECIMALS = { mm: 0, cm: 1, m: 3, "decimal-feet": 2, in: 2, yd: 2, usft: 2, engineering: 2,
  "station-100ft": 2, "station-1000m": 3, scientific: 2 };
const STORE = "riravu-page-settings";
const METRIC_FIRST = !/-(US|LR|MM)\b/i.test(navigator.language ?? "en-US") && /-/.test(navigator.language ?? "");

function loadSettings() {
  let stored = {};
  try {
    stored = JSON.parse(localStorage.getItem(STORE) ?? "{}") ?? {};
  } catch { /* no storage, or not ours */ }
  const units = UNITS[stored.units] ? stored.units : METRIC_FIRST ? "mm" : "feet-inches";
  return {
    units,
    precision: Number.isInteger(stored.precision) ? stored.precision : isFraction(units) ? 4 : FIRST_DECIMALS[units],
    separator: stored.separator === "," ? "," : ".",
    mode: ["field", "compatible", "strict"].includes(stored.mode) ? stored.mode : "field",
    angleFormat: typeof stored.angleFormat === "string" ? stored.angleFormat : "degrees",
  };
}
let settings = loadSettings();

function saveSettings() {
  try {
    localStorage.setItem(STORE, JSON.stringify(settings));
  } catch { /* private mode: not kept */ }
}

function readMode() {
  return settings.mode === "strict" ? { strict: true } : settings.mode === "compatible" ? { mode: "compatible" } : {};
}
// The options of lengths for the chosen units and precision.
function lengthOptions() {
  return { ...UNITS[settings.units], precision: settings.precision, ...readMode() };
}
const metric = () => ["mm", "cm", "m"].includes(settings.units) || settings.units === "station-1000m" || settings.units === "scientific";

function fillPrecision() {
  const select = $("precision");
  const fraction = isFraction(settings.units);
  $("precision-label").textContent = fraction ? "Smallest fraction" : "Decimals";
  const choices = fraction
    ? [[1, "1/2\""], [2, "1/4\""], [3, "1/8\""], [4, "1/16\""], [5, "1/32\""], [6, "1/64\""]]
    : [0, 1, 2, 3, 4].map((d) => [d, d === 0 ? "None" : `${d}`]);
  select.replaceChildren(...choices.map(([value, text]) => new Option(text, String(value), false, value === settings.precision)));
  if (!choices.some(([value]) => value === settings.precision)) {
    settings.precision = fraction ? 4 : FIRST_DECIMALS[settings.units];
    select.value = String(settings.precision);
  }
}

function showSettings() {
  $("units").value = settings.units;
  fillPrecision();
  $("separator").value = settings.separator;
  $("mode").value = settings.mode;
  $("angle-format").value = settings.angleFormat;
}

// ---- The fields -----------------------------------------------------------------

// The elements' settings follow the page's.
function applySettings() {
  const length = $("length");
  length.setAttribute("decimal-separator", settings.separator);
  length.settings = lengthOptions();
  const angle = $("angle");
  angle.setAttribute("decimal-separator", settings.separator);
  angle.settings = { format: settings.angleFormat, ...readMode() };
  const area = $("area");
  area.setAttribute("decimal-separator", settings.separator);
  area.settings = metric() ? { areaUnit: "m", ...readMode() } : { ...readMode() };
  const scale = $("scale");
  scale.setAttribute("decimal-separator", settings.separator);
  scale.settings = { architectural: true, ...readMode() };
}

// What a bare number means with the settings, said plainly.
function unitsNote() {
  const options = lengthOptions();
  const sample = settings.units === "station-100ft" || settings.units === "station-1000m" ? "1234" : "1200";
  const value = api.tryReadLength(sample, options);
  const means = value.ok ? api.formatLength(value.value, options) : "";
  const text = value.ok ? `A plain number is read in these units: ${sample} means ${means}.` : "";
  $("units-note").textContent = text;
}

function showLength() {
  const value = $("length").liveValue ?? (Number.isNaN($("length").valueAsNumber) ? null : $("length").valueAsNumber);
  const texts = value === null ? {} : {
    "out-feet-inches": api.formatLength(value, { format: "feet-inches" }),
    "out-fractional": api.formatLength(value, { format: "fractional" }),
    "out-decimal-feet": api.formatLength(value, { format: "decimal-feet", precision: 3 }),
    "out-mm": api.formatLength(value, { unit: "mm", precision: 1 }),
    "out-m": api.formatLength(value, { unit: "m", precision: 4 }),
    "out-engineering": api.formatLength(value, { format: "engineering" }),
  };
  for (const id of ["out-feet-inches", "out-fractional", "out-decimal-feet", "out-mm", "out-m", "out-engineering"]) {
    $(id).textContent = texts[id] ?? "—";
  }
}

function showAngle() {
  const angle = $("angle");
  const value = angle.liveValue ?? (Number.isNaN(angle.valueAsNumber) ? null : angle.valueAsNumber);
  const write = (options) => {
    try {
      return value === null ? "—" : api.formatAngle(value, options) ?? "—";
    } catch {
      return "—";
    }
  };
  $("angle-degrees").textContent = value === null ? "—" : `${write({})}°`;
  $("angle-dms").textContent = write({ format: "dms" });
  $("angle-pitch").textContent = write({ format: "pitch" });
  $("angle-grade").textContent = write({ format: "grade" });
}

function showOthers() {
  const area = $("area").liveValue ?? (Number.isNaN($("area").valueAsNumber) ? null : $("area").valueAsNumber);
  $("area-out").textContent = area === null ? "" :
    `${api.formatArea(area, { format: "feet-inches" })} · ${api.formatArea(area, { areaUnit: "m" })}`;
  const scale = $("scale").liveValue ?? (Number.isNaN($("scale").valueAsNumber) ? null : $("scale").valueAsNumber);
  $("scale-out").textContent = scale === null ? "" :
    `${api.formatScale(scale, { architectural: true })} · ${api.formatScale(scale)}`;
}

// ---- The cut list -------------------------------------------------------------------

const ROW_HEIGHT = 30;  // px: the rows are drawn where they are seen
let pieces = { rows: [], values: new Float64Array(0), texts: [], total: 0, count: 0, bad: 0 };

// The columns of one line: tabs, else semicolons, else commas where the
// decimal mark is a point.
function columns(line) {
  if (line.includes("\t")) return line.split("\t");
  if (line.includes(";")) return line.split(";");
  if (settings.separator === "." && line.includes(",")) return line.split(",");
  return [line];
}
const WHOLE = /^\s*\d+\s*$/;
const HEADING = /^\s*(part|name|length|len|qty|quantity|count)\s*$/i;

function readList() {
  const lines = $("list").value.split(/\r?\n/);
  const rows = [];
  const texts = [];
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (line.trim() === "") continue;
    const cells = columns(line);
    let part = "";
    let length;
    let qty = "";
    if (cells.length === 1) length = cells[0];
    else if (cells.length === 2) {
      if (WHOLE.test(cells[1])) [length, qty] = cells;
      else [part, length] = cells;
    } else [part, length, qty] = cells;
    if (rows.length === 0 && (HEADING.test(length) || HEADING.test(qty)) && !WHOLE.test(qty)) continue;
    const quantity = qty.trim() === "" ? 1 : WHOLE.test(qty) ? Number(qty) : NaN;
    rows.push({ line: i + 1, part: part.trim(), text: length.trim(), quantity, error: "" });
    texts.push(length);
  }
  const read = api.readLengths(texts, lengthOptions());
  for (const e of read.errors) {
    const row = rows[e.index];
    const span = e.length > 0 ? ` "${texts[e.index].slice(e.position, e.position + e.length)}"` : "";
    row.error = e.code === "notAccepted" ? "not a stored form" : `${e.reason}${span}${e.column ? ` at column ${e.column}` : ""}`;
  }
  let total = 0;
  let count = 0;
  let bad = 0;
  const values = read.values;
  for (let k = 0; k < rows.length; k++) {
    const row = rows[k];
    if (row.error === "" && Number.isNaN(row.quantity)) row.error = "the quantity is not a whole number";
    if (row.error !== "") {
      bad++;
      values[k] = NaN;
    } else {
      total += values[k] * row.quantity;
      count += row.quantity;
    }
  }
  const display = { ...UNITS[settings.units], precision: settings.precision };
  pieces = { rows, values, texts: api.formatLengths(values, display), total, count, bad };
}

function showList() {
  const { rows, total, count, bad } = pieces;
  const display = { ...UNITS[settings.units], precision: settings.precision };
  const other = metric() ? { format: "feet-inches" } : { unit: "m", precision: 3 };
  $("list-total").textContent = rows.length === 0 ? "No pieces yet." :
    `Total: ${count} ${count === 1 ? "piece" : "pieces"}, ${api.formatLength(total, display)} ` +
    `(${api.formatLength(total, other)})` + (bad > 0 ? `; ${bad} ${bad === 1 ? "line" : "lines"} not read` : "");
  $("list-table").setAttribute("aria-rowcount", String(rows.length + 1));
  $("list-rows").style.height = `${rows.length * ROW_HEIGHT}px`;
  drawRows();
}

const escape = (text) => text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;" })[c]);

// Draws the rows in view (and a screen above and below).
function drawRows() {
  const scroll = $("list-scroll");
  const { rows, texts } = pieces;
  const first = Math.max(0, Math.floor(scroll.scrollTop / ROW_HEIGHT) - 10);
  const last = Math.min(rows.length, Math.ceil((scroll.scrollTop + scroll.clientHeight) / ROW_HEIGHT) + 10);
  let html = "";
  for (let k = first; k < last; k++) {
    const row = rows[k];
    const cls = row.error === "" ? "row" : "row bad";
    const each = row.error === "" ? escape(texts[k] ?? "") : escape(row.error);
    html += `<div class="${cls}" role="row" aria-rowindex="${k + 2}" style="top:${k * ROW_HEIGHT}px">` +
      `<span role="cell">${row.line}</span><span role="cell">${escape(row.part)}</span>` +
      `<span role="cell">${escape(row.text)}</span><span role="cell">${Number.isNaN(row.quantity) ? "?" : row.quantity}</span>` +
      `<span role="cell"${row.error === "" ? "" : ` title="${each}"`}>${each}</span></div>`;
  }
  $("list-rows").innerHTML = html;
}

function csvField(text) {
  return /[",\n\r]/.test(text) ? `"${text.replace(/"/g, "\"\"")}"` : text;
}

// The pieces as CSV: the part, the length as typed, the quantity, the length
// and the line's total in the chosen units (empty for a line not read, with
// why in the last column).
function csv() {
  const display = { ...UNITS[settings.units], precision: settings.precision };
  const lines = ["part,typed,qty,length,line total,problem"];
  const totals = api.formatLengths(pieces.rows.map((row, k) => pieces.values[k] * row.quantity), display);
  pieces.rows.forEach((row, k) => {
    lines.push([row.part, row.text, Number.isNaN(row.quantity) ? "" : String(row.quantity),
      row.error === "" ? pieces.texts[k] : "", row.error === "" ? totals[k] : "", row.error].map(csvField).join(","));
  });
  lines.push(["total", "", String(pieces.count), "", api.formatLength(pieces.total, display), ""].map(csvField).join(","));
  return `${lines.join("\r\n")}\r\n`;
}

function updateList() {
  readList();
  showList();
}

// ---- Wiring ---------------------------------------------------------------------------

async function chooseSeparator() {
  instances[settings.separator] ??= createRiravu({ decimalSeparator: settings.separator });
  api = await instances[settings.separator];
}

async function settingsChanged() {
  if (settings.units !== $("units").value) {
    // Each unit starts at the precision its users expect.
    settings.units = $("units").value;
    settings.precision = isFraction(settings.units) ? 4 : FIRST_DECIMALS[settings.units];
    fillPrecision();
  }
  settings.precision = Number($("precision").value);
  settings.separator = $("separator").value;
  settings.mode = $("mode").value;
  settings.angleFormat = $("angle-format").value;
  saveSettings();
  await chooseSeparator();
  applySettings();
  await Promise.all(["length", "angle", "area", "scale"].map((id) => $(id).ready));
  updateAll();
}

function updateAll() {
  unitsNote();
  showLength();
  showAngle();
  showOthers();
  updateList();
}

for (const id of ["units", "precision", "separator", "mode", "angle-format"]) {
  $(id).addEventListener("change", settingsChanged);
}
$("length").addEventListener("input", showLength);
$("length").addEventListener("change", showLength);
$("angle").addEventListener("input", showAngle);
$("angle").addEventListener("change", showAngle);
for (const id of ["area", "scale"]) {
  $(id).addEventListener("input", showOthers);
  $(id).addEventListener("change", showOthers);
}
$("list").addEventListener("input", updateList);
$("list-scroll").addEventListener("scroll", drawRows, { passive: true });
$("copy-csv").addEventListener("click", async () => {
  try {
    await navigator.clipboard.writeText(csv());
    $("copy-done").textContent = "Copied.";
  } catch {
    $("copy-done").textContent = "The browser did not allow copying: use Download CSV.";
  }
});
$("download-csv").addEventListener("click", (e) => {
  const link = e.currentTarget;
  URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([csv()], { type: "text/csv" }));
});
$("version").textContent = riravu.version;

showSettings();
await chooseSeparator();
applySettings();
await customElements.whenDefined("riravu-length-input");
await Promise.all(["length", "angle", "area", "scale"].map((id) => $(id).ready));
// The first value shown: 5' 6 1/2" as the settings write it.
if ($("length").value === "") $("length").valueAsNumber = 66.5;
updateAll();
window.riravuPage = { csv, settings: () => ({ ...settings }) };
document.documentElement.dataset.ready = "true";

// The dimension field: every text shown is written by the riravu module.
// The library fixes its decimal separator once per module instance, so the
// page keeps one instance per separator: the package's own (".") and one
// made with createRiravu({ decimalSeparator: "," }) the first time ',' is
// chosen.

import riravu, { createRiravu } from "./riravu/index.js";

const $ = (id) => document.getElementById(id);
const instances = { ".": riravu };
let api = riravu;

const settings = () => ({
  format: $("format").value,
  unit: $("unit").value,
  decimals: Number($("precision").value),
  fraction: Number($("fraction").value),
  mode: $("mode").value,
});

// The options of the readers for the current settings: the package's
// defaults (the field mode) unless the compatible mode or the strict reader
// is chosen. Lengths and areas read a bare number in the chosen unit.
function readMode(s) {
  return s.mode === "strict" ? { strict: true } : s.mode === "compatible" ? { mode: "compatible" } : {};
}
function readOptions(s) {
  return { format: s.format, unit: s.unit, ...readMode(s) };
}
function areaReadOptions(s) {
  return { format: s.format, areaUnit: s.unit, ...readMode(s) };
}

// What a reading of `text` gave: the value, or where and why it failed.
// The strict reader says only that it does not take the text.
function readLengthText(text, s) {
  const reading = api.tryReadLength(text, readOptions(s));
  return reading.code === "notAccepted"
    ? { ...reading, reason: "not a length the strict reader takes (try compatible)", column: 1 }
    : reading;
}

// The part of `text` a failed reading points at, quoted after a space; ""
// when the reading points between characters.
function quotedSpan(text, reading) {
  return reading.length > 0 ? ` "${text.slice(reading.position, reading.position + reading.length)}"` : "";
}

// ---- The length field -------------------------------------------------------

let lastGood = null;

function showBackdrop(text, reading) {
  const backdrop = $("length-backdrop");
  backdrop.replaceChildren();
  if (reading === null || reading.ok || reading.position < 0) {
    backdrop.textContent = text;
    return;
  }
  const start = Math.min(reading.position, text.length);
  const end = Math.min(start + reading.length, text.length);
  const mark = document.createElement("mark");
  mark.id = "length-span";
  mark.textContent = text.slice(start, end);
  if (end === start) mark.className = "empty";
  backdrop.append(text.slice(0, start), mark, text.slice(end));
}

function showConversions(value, s) {
  const decimal = (unit, decimals) => api.formatLength(value, { format: "decimal", unit, precision: Math.min(decimals, 9) });
  const texts = {
    "out-setting": api.formatLength(value, {
      format: s.format, unit: s.unit,
      precision: s.format === "feet-inches" || s.format === "fractional" ? s.fraction : s.decimals,
    }),
    "out-feet-inches": api.formatLength(value, { format: "feet-inches", precision: s.fraction }),
    "out-fractional": api.formatLength(value, { format: "fractional", precision: s.fraction }),
    "out-decimal-feet": api.formatLength(value, { format: "decimal-feet", precision: s.decimals + 2 }),
    "out-mm": decimal("mm", s.decimals),
    "out-m": decimal("m", s.decimals + 3),
  };
  for (const [id, text] of Object.entries(texts)) $(id).textContent = text;
}

function updateLength() {
  const s = settings();
  const input = $("length");
  const text = input.value;
  const reading = readLengthText(text, s);
  const error = $("length-error");
  const warning = $("length-warning");
  const conversions = document.querySelector(".conversions");
  if (reading.ok) {
    lastGood = reading.value;
    input.setAttribute("aria-invalid", "false");
    input.setAttribute("aria-describedby", "length-hint");
    error.hidden = true;
    error.textContent = "";
    conversions.classList.remove("stale");
    if (reading.caution !== "none") {
      warning.textContent = `Warning: ${reading.cautionText}.`;
      warning.hidden = false;
      input.setAttribute("aria-describedby", "length-warning length-hint");
    } else {
      warning.hidden = true;
      warning.textContent = "";
    }
  } else {
    input.setAttribute("aria-invalid", "true");
    input.setAttribute("aria-describedby", "length-error length-hint");
    error.textContent = `Cannot read this length: ${reading.reason}${quotedSpan(text, reading)} at column ${reading.column}.`;
    error.hidden = false;
    warning.hidden = true;
    conversions.classList.toggle("stale", lastGood !== null);
  }
  showBackdrop(text, reading);
  followScroll();
  if (lastGood !== null) showConversions(lastGood, s);
}

// ---- Area, angle, scale --------------------------------------------------------

function showField(inputId, outputId, read, write) {
  const input = $(inputId);
  const output = $(outputId);
  const reading = read(input.value);
  input.setAttribute("aria-invalid", String(!reading.ok));
  output.classList.toggle("bad", !reading.ok);
  if (reading.ok) {
    output.textContent = write(reading.value) + (reading.caution !== "none" ? `\nWarning: ${reading.cautionText}` : "");
  } else {
    output.textContent = reading.code === "notAccepted"
      ? "Cannot read: not a form the strict reader takes"
      : `Cannot read: ${reading.reason}${quotedSpan(input.value, reading)} at column ${reading.column}`;
  }
}

function updateOthers() {
  const s = settings();
  const mode = readMode(s);
  showField("area", "area-out", (t) => api.tryReadArea(t, areaReadOptions(s)), (v) =>
    `${api.formatArea(v)} · ${api.formatArea(v, { format: "decimal", areaUnit: "m", areaPrecision: Math.max(s.decimals, 2) })}`);
  const pitch = $("angle-as").value === "pitch";
  showField("angle", "angle-out", (t) => {
    // A bare number in pitch mode is the rise in 12 of run.
    const bare = /^\s*[0-9]+([.,][0-9]*)?\s*$/.test(t);
    return api.tryReadAngle(pitch && bare ? `${t.trim()}:12` : t, mode);
  }, (v) => {
    const degrees = `${api.formatAngle(v, { precision: s.decimals })}°`;
    if (!(Math.abs(v) < Math.PI / 2)) return degrees;
    const rise = api.formatLength(12 * Math.tan(v), { format: "decimal", precision: 2, suppressUnits: true });
    return `${degrees} · pitch ${rise} in 12`;
  });
  showField("scale", "scale-out", (t) => api.tryReadScale(t, mode), (v) =>
    `${api.formatScale(v, { architectural: true })} · ${api.formatScale(v)}`);
}

// ---- The cut list -----------------------------------------------------------------

function updateList() {
  const s = settings();
  const lines = $("list").value.split(/\r?\n/);
  const items = [];
  const texts = [];
  lines.forEach((line, i) => {
    if (line.trim() !== "") {
      items.push(i + 1);
      texts.push(line);
    }
  });
  const read = api.readLengths(texts, readOptions(s));
  const bad = new Map(read.errors.map((e) => [e.index, e]));
  const unit = { format: "decimal", unit: s.unit, precision: s.decimals };
  const list = $("list-out");
  list.replaceChildren();
  let total = 0;
  texts.forEach((text, k) => {
    const li = document.createElement("li");
    li.value = items[k];
    const error = bad.get(k);
    if (error === undefined) {
      total += read.values[k];
      li.textContent = `${text.trim()} `;
      const arrow = document.createElement("span");
      arrow.className = "arrow";
      arrow.textContent = "→ ";
      li.append(arrow, api.formatLength(read.values[k], unit));
    } else {
      li.className = "bad";
      li.textContent = `${text.trim()} — ${error.reason || "not a length the strict reader takes"}${quotedSpan(text, error)}${error.column ? ` at column ${error.column}` : ""}`;
    }
    list.append(li);
  });
  const good = texts.length - bad.size;
  $("list-total").textContent =
    `Total of ${good} ${good === 1 ? "length" : "lengths"}: ${api.formatLength(total, unit)} ` +
    `(${api.formatLength(total, { format: "feet-inches", precision: s.fraction })})` +
    (bad.size > 0 ? `; ${bad.size} ${bad.size === 1 ? "line" : "lines"} not read` : "");
}

function updateAll() {
  updateLength();
  updateOthers();
  updateList();
}

async function chooseSeparator() {
  const separator = $("separator").value;
  instances[separator] ??= createRiravu({ decimalSeparator: separator });
  api = await instances[separator];
  updateAll();
}

// The marked copy of the text scrolls with a text longer than the field.
function followScroll() {
  document.querySelector(".backdrop").scrollLeft = $("length").scrollLeft;
}

$("length").addEventListener("input", updateLength);
$("length").addEventListener("scroll", followScroll);
$("length").addEventListener("keyup", followScroll);
for (const id of ["area", "angle", "scale", "angle-as"]) $(id).addEventListener("input", updateOthers);
$("list").addEventListener("input", updateList);
for (const id of ["format", "unit", "precision", "fraction", "mode"]) $(id).addEventListener("change", updateAll);
$("separator").addEventListener("change", chooseSeparator);
$("version").textContent = riravu.version;
updateAll();
document.documentElement.dataset.ready = "true";

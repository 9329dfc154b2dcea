// riravu/element: <riravu-length-input>, a form-ready dimension input for
// any web page, with no framework (a custom element, so it works in plain
// pages and in React, Vue and Svelte alike).
//
//   <script type="module" src="node_modules/riravu/element.js"></script>
//   <label for="width">Width</label>
//   <riravu-length-input id="width" name="width" unit="mm" required></riravu-length-input>
//
// One element for every kind of value: kind="length" (the default), "area",
// "volume", "angle" or "scale"; <riravu-area-input>, <riravu-volume-input>,
// <riravu-angle-input> and <riravu-scale-input> are the same element with
// that kind. Values are in the package's internal units (inches, square and
// cubic inches, radians, the drawing/model ratio).
//
// What a person typing meets:
//  - while they type, nothing is shown but the value of a text that reads; a
//    text that is only unfinished (the reader says it is incomplete, or the
//    reader takes it once a unit or a digit is added: "1 m 2", "6-1/",
//    "5 f") shows at most a quiet "keep typing" hint;
//  - after a pause (the `pause` attribute, 1000 ms by default) a text that
//    is more than unfinished shows its error, and on commit (Enter, leaving
//    the field) any text that does not read does: the reader's reason, the
//    offending span marked, announced politely;
//  - Enter commits and writes the value back in the settings' format;
//    Escape restores the last committed value; the up and down arrows step
//    by the step of the settings' precision (Shift: a larger step), as spin
//    fields do.
//
// This file decides no rule of reading or writing: every value and text,
// reason and span comes from the package (index.js over the core).

import riravu, { createRiravu } from "./index.js";

const KINDS = ["length", "area", "volume", "angle", "scale"];
const NOUNS = { length: "length", area: "area", volume: "volume", angle: "angle", scale: "scale" };

// The package's functions of each kind, by the instance's decimal separator.
const instances = { ".": Promise.resolve(riravu) };
function instance(separator) {
  instances[separator] ??= createRiravu({ decimalSeparator: separator });
  return instances[separator];
}
function functionsOf(api, kind) {
  const Kind = kind[0].toUpperCase() + kind.slice(1);
  return { read: api[`tryRead${Kind}`], write: api[`format${Kind}`] };
}

// The attribute "unit" (and "precision") names the kind's own option.
const UNIT_OPTION = { length: "unit", area: "areaUnit", volume: "volumeUnit" };
const PRECISION_OPTION = { length: "precision", area: "areaPrecision", volume: "volumePrecision", angle: "precision" };

const Base = globalThis.HTMLElement ?? class {};

const STYLE = `
:host {
  display: inline-block;
  min-width: 12em;
  --riravu-font: 1.1rem/1.4 ui-monospace, "DejaVu Sans Mono", Menlo, Consolas, monospace;
  --riravu-border: #8c96a3;
  --riravu-bad: #b3261e;
  --riravu-bad-bg: #fde7e5;
  --riravu-warn: #7a5200;
  --riravu-focus: #1f6feb;
  --riravu-muted: #5b6470;
  color-scheme: light dark;
}
@media (prefers-color-scheme: dark) {
  :host {
    --riravu-border: #6b7480;
    --riravu-bad: #ff8a80;
    --riravu-bad-bg: #5c1f1b;
    --riravu-warn: #f2c14e;
    --riravu-focus: #6ea8ff;
    --riravu-muted: #a5adb8;
  }
}
:host([hidden]) { display: none; }
.field {
  position: relative;
  border: 1px solid var(--riravu-border);
  border-radius: 6px;
  background: Field;
  color: FieldText;
}
.field:focus-within { outline: 3px solid var(--riravu-focus); outline-offset: 1px; }
:host([data-error]) .field { border-color: var(--riravu-bad); }
:host([disabled]) .field { opacity: 0.6; }
input, .backdrop {
  font: var(--riravu-font);
  padding: 0.35rem 0.5rem;
  margin: 0;
  border: 0;
  letter-spacing: normal;
  white-space: pre;
}
input {
  position: relative;
  display: block;
  width: 100%;
  box-sizing: border-box;
  background: transparent;
  color: inherit;
  outline: none;
}
.backdrop {
  position: absolute;
  inset: 0;
  overflow: hidden;
  color: transparent;
  pointer-events: none;
}
mark { background: var(--riravu-bad-bg); color: transparent; border-bottom: 2px solid var(--riravu-bad); }
mark.empty { display: inline-block; width: 0.6ch; }
.messages { min-height: var(--riravu-message-lines, 1.35em); margin-top: 0.2rem; font: 0.9rem/1.35 system-ui, sans-serif; }
.message { margin: 0; }
.message:empty { display: none; }
.hint { color: var(--riravu-muted); }
.error { color: var(--riravu-bad); }
.error[hidden], .hint[hidden] { display: none; }
.caution { color: var(--riravu-warn); }
`;

let ids = 0;

export class RiravuLengthInput extends Base {
  static formAssociated = true;
  static observedAttributes = ["kind", "format", "unit", "precision", "mode", "decimal-separator", "value",
    "disabled", "required", "readonly", "placeholder", "aria-label", "label"];
  static defaultKind = "length";

  #internals;
  #input;
  #backdrop;
  #hint;
  #error;
  #api = riravu;
  #settings = {};
  #committed = null;  // the committed value, null when empty
  #committedText = "";
  #live = null;       // the reading of the text as it is
  #timer = 0;
  #started = false;
  #ready;

  constructor() {
    super();
    this.#internals = this.attachInternals();
    const root = this.attachShadow({ mode: "open", delegatesFocus: true });
    const n = ++ids;
    root.innerHTML = `<style>${STYLE}</style>` +
      `<div class="field" part="field"><div class="backdrop" aria-hidden="true"><span></span></div>` +
      `<input part="input" type="text" autocomplete="off" autocapitalize="off" spellcheck="false" ` +
      `aria-describedby="riravu-hint-${n} riravu-error-${n}" aria-invalid="false"></div>` +
      `<div class="messages"><p part="hint" class="message hint" id="riravu-hint-${n}"></p>` +
      `<p part="error" class="message error" id="riravu-error-${n}" role="status" aria-live="polite"></p></div>`;
    this.#input = root.querySelector("input");
    this.#backdrop = root.querySelector(".backdrop span");
    this.#hint = root.querySelector(".hint");
    this.#error = root.querySelector(".error");
    this.#input.addEventListener("input", (e) => {
      e.stopPropagation();
      this.#typed();
    });
    this.#input.addEventListener("change", (e) => e.stopPropagation());
    this.#input.addEventListener("keydown", (e) => this.#key(e));
    this.#input.addEventListener("blur", () => this.#commit(false));
    this.#input.addEventListener("scroll", () => { this.#backdrop.parentElement.scrollLeft = this.#input.scrollLeft; });
  }

  // ---- Settings ------------------------------------------------------------

  /** The kind of value: length, area, volume, angle or scale. */
  get kind() {
    const kind = this.getAttribute("kind") ?? this.constructor.defaultKind;
    return KINDS.includes(kind) ? kind : "length";
  }
  set kind(kind) { this.setAttribute("kind", kind); }

  /** The package's options of the kind (format, unit, precision, mode, ...): those the attributes
   *  give, with these over them. Setting it writes the committed value again with them. */
  get settings() { return { ...this.#attributeOptions(), ...this.#settings }; }
  set settings(options) {
    this.#settings = { ...(options ?? {}) };
    this.#changedSettings();
  }

  #attributeOptions() {
    const kind = this.kind;
    const options = {};
    const format = this.getAttribute("format");
    if (format !== null && kind !== "scale") options.format = format;
    const unit = this.getAttribute("unit");
    if (unit !== null && UNIT_OPTION[kind]) options[UNIT_OPTION[kind]] = unit;
    const precision = this.getAttribute("precision");
    if (precision !== null && PRECISION_OPTION[kind]) options[PRECISION_OPTION[kind]] = Number(precision);
    const mode = this.getAttribute("mode");
    if (mode !== null) options.mode = mode;
    return options;
  }

  #options() {
    const options = this.settings;
    delete options.onCaution;
    return options;
  }

  // ---- Values --------------------------------------------------------------

  /** The committed value in internal units as a string ("" when empty): what the form sends. */
  get value() { return this.#committed === null ? "" : String(this.#committed); }
  set value(value) {
    const number = value === null || value === undefined || value === "" ? null : Number(value);
    this.#set(number === null || Number.isNaN(number) ? null : number);
  }
  /** The committed value as a number, NaN when empty. */
  get valueAsNumber() { return this.#committed ?? NaN; }
  set valueAsNumber(number) { this.#set(typeof number === "number" && !Number.isNaN(number) ? number : null); }
  /** The text in the field, as typed. */
  get text() { return this.#input.value; }
  set text(text) {
    this.#input.value = String(text ?? "");
    this.#typed();
    this.#commit(false);
  }
  /** The value of the text as it is, while typing; null when it does not read or is empty. */
  get liveValue() {
    if (this.#input.value === this.#committedText) return this.#committed;  // its text may be rounded
    return this.#live?.ok ? this.#live.value : null;
  }
  /** The default value (the `value` attribute, in internal units), restored by form.reset(). */
  get defaultValue() { return this.getAttribute("value") ?? ""; }
  set defaultValue(value) { this.setAttribute("value", String(value)); }

  get form() { return this.#internals.form; }
  get name() { return this.getAttribute("name") ?? ""; }
  set name(name) { this.setAttribute("name", name); }
  get type() { return `riravu-${this.kind}`; }
  get required() { return this.hasAttribute("required"); }
  set required(on) { this.toggleAttribute("required", Boolean(on)); }
  get disabled() { return this.hasAttribute("disabled"); }
  set disabled(on) { this.toggleAttribute("disabled", Boolean(on)); }
  get validity() { return this.#internals.validity; }
  get validationMessage() { return this.#internals.validationMessage; }
  get willValidate() { return this.#internals.willValidate; }
  get labels() { return this.#internals.labels; }
  checkValidity() { return this.#internals.checkValidity(); }
  reportValidity() { return this.#internals.reportValidity(); }
  /** Resolves once the element has its package instance (a decimal separator other than "."
   *  makes one) and its first value. */
  get ready() { return this.#ready ?? Promise.resolve(); }

  // ---- Life ----------------------------------------------------------------

  connectedCallback() {
    if (!this.#started) {
      this.#started = true;
      this.#ready = this.#start();
    }
    this.#label();
  }

  async #start() {
    await this.#choose();
    this.#reset();
  }

  async #choose() {
    const separator = this.getAttribute("decimal-separator") ?? ".";
    this.#api = await instance(separator === "," ? "," : ".");
  }

  attributeChangedCallback(name, old, value) {
    if (!this.#started || old === value) return;
    if (name === "disabled" || name === "readonly") {
      this.#input.disabled = this.disabled;
      this.#input.readOnly = this.hasAttribute("readonly");
    } else if (name === "placeholder") {
      this.#input.placeholder = value ?? "";
    } else if (name === "aria-label" || name === "label") {
      this.#label();
    } else if (name === "required") {
      this.#validate();
    } else if (name === "value") {
      if (this.#input.value === this.#committedText) this.#reset();
    } else if (name === "decimal-separator") {
      this.#ready = this.#choose().then(() => this.#changedSettings());
    } else {
      this.#changedSettings();
    }
  }

  formResetCallback() { this.#reset(); }
  formDisabledCallback(disabled) { this.#input.disabled = disabled; }
  formStateRestoreCallback(state) {
    if (typeof state === "string") this.text = state;
  }

  // The inner field's name: the element's labels, aria-label or label.
  #label() {
    const own = this.getAttribute("aria-label") ?? this.getAttribute("label");
    const labels = [...(this.#internals.labels ?? [])].map((l) => l.textContent.trim()).filter(Boolean);
    const name = own ?? (labels.length > 0 ? labels.join(" ") : NOUNS[this.kind]);
    this.#input.setAttribute("aria-label", name);
    this.#input.disabled = this.disabled;
    this.#input.readOnly = this.hasAttribute("readonly");
    this.#input.placeholder = this.getAttribute("placeholder") ?? "";
    if (this.kind !== "scale") {
      this.#input.setAttribute("role", "spinbutton");
    } else {
      this.#input.removeAttribute("role");
    }
  }

  #reset() {
    const attribute = this.getAttribute("value");
    const number = attribute === null || attribute.trim() === "" ? null : Number(attribute);
    this.#set(number === null || Number.isNaN(number) ? null : number, false);
  }

  // Commits `number` (null: empty) and writes its text.
  #set(number, notify = false) {
    const text = number === null ? "" : this.#write(number);
    this.#input.value = text ?? "";
    this.#live = this.#read(this.#input.value);
    this.#accept(number, notify);
  }

  #changedSettings() {
    if (!this.#started) return;
    this.#label();
    if (this.#input.value === this.#committedText) this.#set(this.#committed);
    else {
      this.#typed();
      this.#validate();
    }
  }

  // ---- Reading and writing, all through the package ------------------------

  #read(text) {
    if (text.trim() === "") return null;
    const { read } = functionsOf(this.#api, this.kind);
    try {
      return read(text, this.#options());
    } catch (e) {
      // An option the package refuses: the element's settings are wrong.
      return { ok: false, value: 0, position: -1, column: 0, length: 0, reason: e.message, code: "badSettings", caution: "none", message: e.message };
    }
  }

  #write(value) {
    const { write } = functionsOf(this.#api, this.kind);
    try {
      return write(value, this.#options());
    } catch {
      return String(value);
    }
  }

  // Whether `text`, which does not read, is only unfinished: the reader
  // says it is incomplete, or it reads once the person types a little more
  // at its end (a digit, a mark or a unit the package writes, the rest of a
  // unit word begun, a closing term). The reader decides each candidate.
  #unfinished(text, reading) {
    if (reading.code === "incomplete") return true;
    for (const tail of this.#tails(text)) {
      const r = this.#read(text + tail);
      if (r !== null && (r.ok || r.code === "incomplete")) return true;
    }
    // A word still being spelt: the reader stops at a unit it does not know
    // that runs to the end of the text.
    return reading.code === "unknownUnit" && reading.length > 0 &&
      reading.position + reading.length === text.length && /\p{L}$/u.test(text);
  }

  #tails(text) {
    const tails = ["0", "\"", "'", " 0\"", "/2", "/2\""];
    // The unit labels of the kind, as the package writes them.
    const { write } = functionsOf(this.#api, this.kind);
    const labels = new Set();
    const unitOption = UNIT_OPTION[this.kind];
    if (unitOption) {
      const table = this.#api.optionTable.find((o) => o.name === unitOption);
      for (const unit of table?.choices ?? []) {
        try {
          const written = write(1, { format: "decimal", [unitOption]: unit });
          const label = written.replace(/^[~\s\d.,-]+/, "").trim();
          if (label) labels.add(label);
        } catch { /* a unit this kind does not write */ }
      }
    }
    for (const label of labels) {
      tails.push(` ${label}`, label);
      for (let k = 1; k < label.length; k++) {
        if (text.endsWith(label.slice(0, k))) tails.push(label.slice(k));
      }
    }
    return tails;
  }

  // ---- Typing --------------------------------------------------------------

  #typed() {
    const text = this.#input.value;
    const reading = this.#read(text);
    this.#live = reading;
    clearTimeout(this.#timer);
    if (reading === null || reading.ok) {
      this.#clearError();
      this.#hint.textContent = reading?.ok && reading.caution !== "none" ? `Note: ${reading.cautionText}.` : "";
      this.#hint.className = reading?.ok && reading.caution !== "none" ? "message hint caution" : "message hint";
      this.#mark(text, null);
    } else {
      // Typing again takes a shown error away (it comes back at the pause
      // or the commit): the polite region speaks at those, not at each key.
      this.#clearError();
      this.#mark(text, null);
      this.#hint.className = "message hint";
      this.#hint.textContent = this.#unfinished(text, reading) ? "Keep typing…" : "";
      this.#timer = setTimeout(() => this.#paused(), this.#pause());
    }
    this.#validate();
    this.#emit("input", reading);
  }

  #pause() {
    const pause = Number(this.getAttribute("pause") ?? 1000);
    return Number.isFinite(pause) && pause >= 0 ? pause : 1000;
  }

  #paused() {
    const text = this.#input.value;
    const reading = this.#read(text);
    if (reading === null || reading.ok || this.#unfinished(text, reading)) return;
    this.#showError(text, reading);
  }

  #key(e) {
    if (e.key === "Enter") {
      e.preventDefault();
      this.#commit(true);
    } else if (e.key === "Escape") {
      if (this.#input.value !== this.#committedText || this.hasAttribute("data-error")) {
        e.preventDefault();
        this.#input.value = this.#committedText;
        this.#typed();
      }
    } else if ((e.key === "ArrowUp" || e.key === "ArrowDown") && this.kind !== "scale" && !this.hasAttribute("readonly")) {
      e.preventDefault();
      this.#step(e.key === "ArrowUp" ? 1 : -1, e.shiftKey);
    }
  }

  // Commits the text: a text that reads becomes the value (written back in
  // the settings' format on Enter and when the field is left); any other
  // shows its error and keeps the last committed value.
  #commit(rewrite) {
    clearTimeout(this.#timer);
    const text = this.#input.value;
    // Nothing typed since the last commit: the value stays as it is (its
    // text may be rounded: "~ 0.305 m" is not read back).
    if (text === this.#committedText && !this.hasAttribute("data-error")) return;
    const reading = this.#read(text);
    this.#live = reading;
    if (reading === null) {
      this.#clearError();
      this.#accept(null, true);
    } else if (reading.ok) {
      this.#clearError();
      if (rewrite || !this.matches(":focus-within")) {
        const written = this.#write(reading.value);
        if (written !== null) this.#input.value = written;
        this.#mark(this.#input.value, null);
      }
      this.#accept(reading.value, true);
    } else {
      this.#showError(text, reading);
      this.#validate();
    }
  }

  // The step of the settings' precision: the smallest of the steps the
  // settings could have (tenths to billionths of the unit of a bare number,
  // halves to sixty-fourths of an inch) whose text reads back to itself.
  #steps() {
    const u = this.#read("1");
    const unit = u?.ok ? u.value : 1;
    const candidates = [];
    for (let k = 9; k >= 0; k--) candidates.push(unit * 10 ** -k);
    if (this.kind === "length") for (let k = 6; k >= 0; k--) candidates.push(2 ** -k);
    candidates.sort((a, b) => a - b);
    for (const c of candidates) {
      const text = this.#write(c);
      const back = text === null ? null : this.#read(text);
      if (back?.ok && Math.abs(back.value - c) <= c * 1e-9) {
        const fraction = this.kind === "length" && Math.log2(c) === Math.round(Math.log2(c)) && c < 1;
        return { small: c, large: fraction ? 1 : c * 10 };
      }
    }
    return { small: unit, large: unit * 10 };
  }

  #step(direction, large) {
    const reading = this.#read(this.#input.value);
    const start = reading?.ok ? reading.value : this.#committed ?? 0;
    const steps = this.#steps();
    const step = large ? steps.large : steps.small;
    const snapped = Math.round(start / step) * step;
    const next = Math.abs(snapped - start) > step * 1e-9 && Math.sign(snapped - start) === direction
      ? snapped : snapped + direction * step;
    const value = Math.abs(next) < step * 1e-9 ? 0 : next;
    const written = this.#write(value);
    if (written === null) return;
    this.#input.value = written;
    this.#typed();
    this.#commit(true);
  }

  // ---- State ---------------------------------------------------------------

  #accept(number, notify) {
    const changed = number !== this.#committed;
    this.#committed = number;
    this.#committedText = this.#input.value;
    this.#internals.setFormValue(number === null ? "" : String(number), this.#input.value);
    if (number !== null) {
      this.#input.setAttribute("aria-valuetext", this.#input.value);
      this.#input.setAttribute("aria-valuenow", String(number));
    } else {
      this.#input.removeAttribute("aria-valuetext");
      this.#input.removeAttribute("aria-valuenow");
    }
    this.#validate();
    if (notify && changed) this.#emit("change", this.#live);
  }

  #validate() {
    const reading = this.#live;
    if (reading !== null && !reading.ok) {
      this.#internals.setValidity({ customError: true }, this.#sentence(this.#input.value, reading), this.#input);
    } else if (reading === null && this.required) {
      this.#internals.setValidity({ valueMissing: true }, `Enter ${this.#api.nouns[this.kind]}.`, this.#input);
    } else {
      this.#internals.setValidity({});
    }
  }

  // What a person reads of a text that does not read.
  #sentence(text, reading) {
    if (reading.code === "badSettings") return reading.reason;
    if (reading.code === "notAccepted") return `Cannot read "${text}" with the strict reader.`;
    const span = reading.length > 0 ? ` "${text.slice(reading.position, reading.position + reading.length)}"` : "";
    const where = reading.column > 0 ? ` at column ${reading.column}` : "";
    const reason = reading.reason ? reading.reason[0].toUpperCase() + reading.reason.slice(1) : "Cannot read this";
    return `${reason}${span}${where}.`;
  }

  #showError(text, reading) {
    this.#hint.textContent = "";
    const message = this.#sentence(text, reading);
    if (this.#error.textContent !== message) this.#error.textContent = message;
    this.#input.setAttribute("aria-invalid", "true");
    this.setAttribute("data-error", "");
    this.#mark(text, reading);
  }

  #clearError() {
    if (this.#error.textContent !== "") this.#error.textContent = "";
    this.#input.setAttribute("aria-invalid", "false");
    this.removeAttribute("data-error");
  }

  #mark(text, reading) {
    const backdrop = this.#backdrop;
    if (reading === null || reading.ok || reading.position < 0) {
      backdrop.textContent = text;
      return;
    }
    const start = Math.min(reading.position, text.length);
    const end = Math.min(start + reading.length, text.length);
    const mark = document.createElement("mark");
    mark.setAttribute("part", "mark");
    mark.textContent = text.slice(start, end);
    if (end === start) mark.className = "empty";
    backdrop.replaceChildren(text.slice(0, start), mark, text.slice(end));
    backdrop.parentElement.scrollLeft = this.#input.scrollLeft;
  }

  #emit(type, reading) {
    const ok = reading === null || reading.ok;
    const detail = {
      value: type === "change" ? this.#committed : reading?.ok ? reading.value : null,
      text: this.#input.value,
      ok,
      caution: reading?.ok ? reading.caution : "none",
      cautionMessage: reading?.ok && reading.caution !== "none" ? reading.message : "",
      error: ok ? "" : this.#sentence(this.#input.value, reading),
    };
    this.dispatchEvent(new CustomEvent(type, { detail, bubbles: true, composed: true }));
  }
}

function kindElement(kind) {
  return class extends RiravuLengthInput {
    static defaultKind = kind;
  };
}
export const RiravuAreaInput = kindElement("area");
export const RiravuVolumeInput = kindElement("volume");
export const RiravuAngleInput = kindElement("angle");
export const RiravuScaleInput = kindElement("scale");

if (globalThis.customElements !== undefined) {
  for (const [name, element] of [["riravu-length-input", RiravuLengthInput], ["riravu-area-input", RiravuAreaInput],
    ["riravu-volume-input", RiravuVolumeInput], ["riravu-angle-input", RiravuAngleInput],
    ["riravu-scale-input", RiravuScaleInput]]) {
    if (!customElements.get(name)) customElements.define(name, element);
  }
}

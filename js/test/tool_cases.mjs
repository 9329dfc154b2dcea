// The cases the package is compared on with the C++ riravu tool: each a
// tool command with its options and inputs, and the package call that must
// give the same texts (formatters) or the same bits (readers). Shared by
// api.test.mjs and make_tool_answers.mjs, which records the tool's answers
// in tool_answers.json for machines without a native build.

const values = [66.5, 0, -0, 12.5, -76.5, 1e-9, 0.1 + 0.2, 1 / 3, 1234.5678, 0.03125, 11.99999,
                1e15, -0.0001, 5e-324, 1e300, 144, 35.999, 7.96875];

const lengthSettings = [
  {},
  { format: "decimal", unit: "mm", precision: 1 },
  { format: "decimal", unit: "m", precision: 3 },
  { format: "decimal", unit: "cm", precision: 0 },
  { format: "decimal", unit: "in", precision: 2 },
  { format: "decimal", unit: "yd", precision: 4 },
  { format: "decimal", unit: "ft", precision: 2, suppressUnits: true },
  { format: "decimal-feet", precision: 2 },
  { format: "decimal-feet", precision: 3, showFraction: true },
  { format: "fractional", precision: 3 },
  { format: "fractional", precision: 6, showFraction: true },
  { format: "feet-inches", precision: 2, forceInches: true },
  { format: "feet-inches", precision: 0 },
  { format: "feet-inches", precision: 4, suppressUnits: true },
  // The defaults: a unit alone means decimal, a decimal format 2 decimals.
  { unit: "mm" }, { format: "decimal" }, { format: "decimal-feet" }, { format: "fractional" },
  { unit: "ft", suppressUnits: true },
];

const areaSettings = [
  {}, { format: "decimal", areaUnit: "m", areaPrecision: 3 }, { format: "decimal", areaUnit: "ft" },
  { format: "decimal-feet", areaPrecision: 1 }, { format: "decimal", areaUnit: "mm", suppressUnits: true },
];
const volumeSettings = [
  {}, { format: "decimal", volumeUnit: "l", volumePrecision: 3 }, { format: "decimal", volumeUnit: "gal" },
  { format: "decimal", volumeUnit: "m", volumePrecision: 6 }, { format: "decimal-feet" },
];

const lengthTexts = [
  "5 ft 6 in", "5' 6 1/2\"", "6-1/2\"", "1 m 20 cm", "-6'4-1/2\"", "10' - 3\"", "1' 2\" + 1/4\"",
  "5 fx", "1,5", "3/0\"", "1' + 6", "5 6\"", "12", "1.20", "6''", "~ -5' 6 1/2\"", "5ft6in",
  "1′11⅜″", "", "-", "3/", "abc", "5 feet 6 inches", "2 yd", "1e3", "5' 13\"", "12''", "7/16\"",
  "0.5 mm", "12 ft 😀", "😀 5", "~", "6 1/", "5' -", "1'-", "5 +", "5' 6\" - 2\"", "1 m - 5 cm",
  "10' - 6\"", "5' 6''", "\"", "  ", "2 SF",
];
const areaTexts = ["2 sq ft", "2 ft²", "100", "1 1/2", "2 ft³", "0.5 m2", "2 square feet", "2 L", "x", "120 SF", "3 sq. ft.", "2 ft2", "2 sq", ""];
const volumeTexts = ["3 cu ft", "0.5 m3", "1.5 L", "2 gallons", "1 ft³", "2 sq ft", "10", "3 CF", "2 cu. ft.", "2 ft3", "2 cu"];
const angleTexts = ["45", "30°15'30\"", "4:12", "4/12", "4 in 12", "1/2°", "8%", "1.5 rad", "15'", "30°75'", "x", "45 deg", "-1:2", "-"];
const scaleTexts = ["1/4\" = 1'-0\"", "1:100", "0.01", "50%", "1\" = 20'", "0", "-1:2", "1:2:3", "1 cm = 1", "x"];

// The tool's options of a settings object.
export function toolOptions(settings, names = {}) {
  const options = [];
  for (const [name, value] of Object.entries(settings)) {
    const flag = `--${names[name] ?? name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}`;
    if (value === true) options.push(flag);
    else options.push(flag, String(value));
  }
  return options;
}

// Each case: the tool's words and options, its inputs, and the package call
// of one input as [function name, options].
export const cases = [];
for (const s of lengthSettings) cases.push({ tool: ["length", "format"], settings: s, inputs: values.map(String), call: "formatLength" });
for (const s of areaSettings) cases.push({ tool: ["area", "format"], settings: s, inputs: values.map(String), call: "formatArea" });
for (const s of volumeSettings) cases.push({ tool: ["volume", "format"], settings: s, inputs: values.map(String), call: "formatVolume" });
for (const p of [0, 1, 3]) cases.push({ tool: ["angle", "format"], settings: { precision: p }, inputs: values.map(String), call: "formatAngle" });
cases.push({ tool: ["scale", "format"], settings: {}, inputs: ["0.02083333333333333", "0.01", "1", "2.5", "0", "0.0041666666666666", "1e-9"], call: "formatScale" });
for (const s of [{}, { format: "decimal", unit: "mm" }, { format: "decimal-feet" }]) {
  cases.push({ tool: ["length", "parse"], settings: s, inputs: lengthTexts, call: "readLength" });
  cases.push({ tool: ["length", "parse"], settings: { ...s, mode: "field" }, inputs: lengthTexts, call: "readLength" });
  cases.push({ tool: ["length", "parse", "--strict"], settings: s, inputs: lengthTexts, call: "parseLength" });
}
for (const s of [{}, { format: "decimal", areaUnit: "m" }, { mode: "field" }]) cases.push({ tool: ["area", "parse"], settings: s, inputs: areaTexts, call: "readArea" });
for (const s of [{}, { format: "decimal", volumeUnit: "l" }, { mode: "field" }]) cases.push({ tool: ["volume", "parse"], settings: s, inputs: volumeTexts, call: "readVolume" });
for (const s of [{}, { mode: "field" }]) {
  cases.push({ tool: ["angle", "parse"], settings: s, inputs: angleTexts, call: "readAngle" });
  cases.push({ tool: ["scale", "parse"], settings: s, inputs: scaleTexts, call: "readScale" });
}

// The tool's command line of a case.
export function toolArguments(c) {
  return [...c.tool, ...toolOptions(c.settings), "--decimal-separator", ".", "--", ...c.inputs];
}

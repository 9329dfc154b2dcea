// Types of the riravu package. Values are in the library's internal units:
// lengths in inches, areas in square inches, volumes in cubic inches, angles
// in radians, scales as the ratio of drawing to model. The options are the
// core's (the riravu tool's) in camelCase; `optionTable` lists them.

/** engineering: feet and decimal inches (5' 6.50"); scientific: 1.69E+03 mm; station: 12+34.56. */
export type LengthFormat =
  | "feet-inches" | "fractional" | "decimal-feet" | "decimal" | "engineering" | "scientific" | "station";
/** usft: the US survey foot, 1200/3937 m, written "ft (US)". */
export type LengthUnit = "in" | "ft" | "mm" | "cm" | "m" | "yd" | "usft";
/** The formats of areas and volumes. */
export type AreaFormat = "feet-inches" | "fractional" | "decimal-feet" | "decimal";
/** The length of one station of the station format. */
export type StationLength = "100ft" | "100usft" | "1000m" | "100m" | "20m";
/** How an angle is written (and, for azimuth, how a plain angle is read): degrees 45.0, dms
 *  30°15'30", grads 50.0000g, radians 0.7854 rad, bearing N 45°30'00" E, azimuth 135°00'00"
 *  (clockwise from north), grade 8.33%, pitch 4/12, slope 1:12. */
export type AngleFormat =
  | "degrees" | "dms" | "grads" | "radians" | "bearing" | "azimuth" | "grade" | "pitch" | "slope";
export type AreaUnit = "in" | "ft" | "mm" | "cm" | "m" | "yd";
export type VolumeUnit = "in" | "ft" | "mm" | "cm" | "m" | "yd" | "l" | "gal";
/** field (the default): what a dimension field takes from a person typing (half-typed texts
 *  refused, 12'' as inches, 4/12 as a pitch); compatible: everything the library's own parsers
 *  read, as they read it, and the wider typed notations. */
export type ReadMode = "field" | "compatible";

/** Options of lengths. A function takes every option of its kind; the ones of the other direction
 *  (precision when reading, mode when writing) are ignored, so one object serves both. */
export interface LengthOptions {
  /** Default "feet-inches"; "decimal" when a unit is given without a format. */
  format?: LengthFormat;
  /** Unit of decimal lengths, and of a bare number read. Default "in". */
  unit?: LengthUnit;
  /** Decimals (0 to 9), or the power of two of the inch fraction in feet-inches and
   *  fractional (0 to 6). Default 4 (sixteenths) for the fraction formats, 2 for the decimal ones. */
  precision?: number;
  /** Leave the unit text off. */
  suppressUnits?: boolean;
  /** Write whole feet as 5' 0" rather than 5'. */
  forceInches?: boolean;
  /** Write a zero fraction (6 0/2", 2.00'). */
  showFraction?: boolean;
  /** Leave off the "~ " of a rounded value. */
  noMarker?: boolean;
  /** How typed text is read. Default "field". */
  mode?: ReadMode;
  /** Read only the forms the library's own parser reads (5' 6" but not 5 ft 6 in). */
  strict?: boolean;
  /** Join engineering feet and inches with a dash (5'-6.50"). */
  dash?: boolean;
  /** One station of the station format. Default "100ft". */
  stationLength?: StationLength;
}

export interface AreaOptions {
  /** Square unit of decimal areas. Default "in". */
  areaUnit?: AreaUnit;
  /** 0 to 9, default 2. */
  areaPrecision?: number;
  suppressUnits?: boolean;
  mode?: ReadMode;
  strict?: boolean;
  /** Default "feet-inches" (areas in ft² and in²); "decimal" when areaUnit is given without a format. */
  format?: AreaFormat;
}

export interface VolumeOptions {
  /** Cubic unit, litres or US gallons of decimal volumes. Default "in". */
  volumeUnit?: VolumeUnit;
  /** 0 to 9, default 2. */
  volumePrecision?: number;
  suppressUnits?: boolean;
  mode?: ReadMode;
  strict?: boolean;
  /** Default "feet-inches"; "decimal" when volumeUnit is given without a format. */
  format?: AreaFormat;
}

export interface AngleOptions {
  /** Decimals: of degrees (default 1); of the seconds of dms, bearing and azimuth (default 0);
   *  of grads and radians (default 4); of a grade (default 2); of the number that varies in a
   *  pitch or slope (default 0). */
  precision?: number;
  noMarker?: boolean;
  mode?: ReadMode;
  strict?: boolean;
  /** Default "degrees". Read with "azimuth", a plain angle is an azimuth, clockwise from north. */
  format?: AngleFormat;
}

export interface ScaleOptions {
  noMarker?: boolean;
  /** Write the architectural or engineering form (1/4" = 1'-0"), the ratio where there is none. */
  architectural?: boolean;
  mode?: ReadMode;
  strict?: boolean;
}

/** Called for a text read with a doubt: the caution's name and the core's message,
 *  "5' 13"": 12 inches or more after feet; from the list readers, also the text's index. */
export type CautionHandler = (caution: ReadCautionName, message: string, index?: number) => void;
/** The options of a reader: those of its kind and onCaution. */
export type ReadOptions<T> = T & { onCaution?: CautionHandler };

/** The names of the stable codes (the core's CodeName in camelCase), each with its number. */
export type ReadCodeName =
  | "ok" | "numberExpected" | "unknownUnit" | "fractionWithoutNumerator" | "denominatorExpected"
  | "zeroDenominator" | "numberWithoutUnit" | "notDecimalSeparator" | "onlyPlusJoins"
  | "unexpectedCharacter" | "outOfRange" | "notAreaUnit" | "notVolumeUnit" | "outOfOrder"
  | "negativeScale" | "moreThanTwoSides" | "unitOnOneSideOnly" | "zeroScale" | "incomplete"
  | "notAccepted" | "notFinite" | "notANumber" | "ambiguousSeparator";
/** The names of the cautions (the core's CautionName in camelCase). */
export type ReadCautionName =
  | "none" | "inchesOverFoot" | "minutesOverDegree" | "doubledFootMark" | "noDigit" | "termsOutOfOrder";

export declare const ReadCode: Readonly<Record<ReadCodeName, number>>;
export declare const ReadCaution: Readonly<Record<ReadCautionName, number>>;

export type Kind = "length" | "area" | "volume" | "angle" | "scale";

/** One option of the core's table. */
export interface OptionInfo {
  /** The JavaScript name: "areaUnit". */
  readonly name: string;
  /** The core's (and the tool's) name: "area-unit". */
  readonly coreName: string;
  /** choice: a string of `choices` (ignoring case); count: a whole number 0 to 9; flag: a boolean. */
  readonly type: "choice" | "count" | "flag";
  readonly choices: readonly string[];
  /** The kinds whose writing (reading) uses the option. */
  readonly writes: readonly Kind[];
  readonly reads: readonly Kind[];
  readonly help: string;
}

/** Where and why a text could not be read. Spans count UTF-16 units from 0; `column` is
 *  position + 1 in code points, as the tool prints it. Where the reader cannot tell (the strict
 *  readers, a value out of range) position is -1 and column and length 0. */
export interface ReadProblem {
  position: number;
  column: number;
  length: number;
  /** The English reason ("unknown unit"); "" for notAccepted. */
  reason: string;
  code: ReadCodeName;
  codeNumber: number;
}

/** What tryRead* made of a text. */
export interface Reading extends ReadProblem {
  ok: boolean;
  /** The value when ok (null for a missing text: null or undefined), 0 otherwise. */
  value: number | null;
  caution: ReadCautionName;
  /** The caution's English text, "" for none. */
  cautionText: string;
  /** What a person reads: the error when not ok, the caution when there is one, else "". */
  message: string;
}

/** Thrown by the read* functions: a RangeError with the core's message,
 *  cannot read "5 fx" as a length: unknown unit "fx" at 3 */
export declare class ReadError extends RangeError implements ReadProblem {
  readonly name: "ReadError";
  /** The text that was read. */
  readonly text: string;
  readonly position: number;
  readonly column: number;
  readonly length: number;
  readonly reason: string;
  readonly code: ReadCodeName;
  readonly codeNumber: number;
}

/** A text of a list that could not be read. */
export interface ListProblem extends ReadProblem {
  index: number;
  message: string;
}

export interface ListCaution {
  index: number;
  caution: ReadCautionName;
  cautionText: string;
  /** The core's message: "5' 13"": 12 inches or more after feet */
  message: string;
}

export interface ListReading {
  /** One value per text, NaN where it is missing (null, undefined) or could not be read. */
  values: Float64Array;
  /** The texts that could not be read, in order. */
  errors: ListProblem[];
  /** The texts read with a doubt, in order. */
  cautions: ListCaution[];
}

/** A value to write: null, undefined and NaN are missing, and come out as null. */
export type Value = number | null | undefined;
/** A text to read: null and undefined are missing. */
export type Text = string | null | undefined;

/**
 * The functions of one instance. Writers give null for a missing value and throw a RangeError
 * with the core's message for one no text can hold (an infinity, a value whose text would
 * overflow). Options are checked by the core: an unknown name is a TypeError, a value it refuses
 * a RangeError (a TypeError when the value is not of the option's type), both with its message.
 */
export interface Riravu {
  /** The library's version, "26.2.242". */
  readonly version: string;
  /** The core's options, in the order of its table. */
  readonly optionTable: readonly OptionInfo[];
  /** The core's noun of each kind, with its article, for messages: nouns.area is "an area". */
  readonly nouns: Readonly<Record<Kind, string>>;

  /** A length in inches as text: formatLength(66.5) is 5' 6 1/2". */
  formatLength(inches: number, options?: LengthOptions): string;
  formatLength(inches: Value, options?: LengthOptions): string | null;
  /** An area in square inches as text, with its unit unless suppressUnits. */
  formatArea(squareInches: number, options?: AreaOptions): string;
  formatArea(squareInches: Value, options?: AreaOptions): string | null;
  /** A volume in cubic inches as text, with its unit unless suppressUnits. */
  formatVolume(cubicInches: number, options?: VolumeOptions): string;
  formatVolume(cubicInches: Value, options?: VolumeOptions): string | null;
  /** An angle in radians (counter-clockwise from east) as degrees, formatAngle(Math.PI / 4) is
   *  "45.0", or in the notation of `format`. */
  formatAngle(radians: number, options?: AngleOptions): string;
  formatAngle(radians: Value, options?: AngleOptions): string | null;
  /** A drawing scale: "1:48", or 1/4" = 1'-0" with { architectural: true }. */
  formatScale(scale: number, options?: ScaleOptions): string;
  formatScale(scale: Value, options?: ScaleOptions): string | null;

  /** The strict reader, the library's own parser (5' 6" but not 5 ft 6 in): NaN where it refuses. */
  parseLength(text: string, options?: ReadOptions<LengthOptions>): number;
  parseLength(text: Text, options?: ReadOptions<LengthOptions>): number | null;
  /** A typed length in inches ("5 ft 6 in" is 66); throws ReadError. */
  readLength(text: string, options?: ReadOptions<LengthOptions>): number;
  readLength(text: Text, options?: ReadOptions<LengthOptions>): number | null;
  tryReadLength(text: Text, options?: ReadOptions<LengthOptions>): Reading;
  readArea(text: string, options?: ReadOptions<AreaOptions>): number;
  readArea(text: Text, options?: ReadOptions<AreaOptions>): number | null;
  tryReadArea(text: Text, options?: ReadOptions<AreaOptions>): Reading;
  readVolume(text: string, options?: ReadOptions<VolumeOptions>): number;
  readVolume(text: Text, options?: ReadOptions<VolumeOptions>): number | null;
  tryReadVolume(text: Text, options?: ReadOptions<VolumeOptions>): Reading;
  /** Degrees, minutes, seconds, slopes ("4:12"), grades and radians, into radians. */
  readAngle(text: string, options?: ReadOptions<AngleOptions>): number;
  readAngle(text: Text, options?: ReadOptions<AngleOptions>): number | null;
  tryReadAngle(text: Text, options?: ReadOptions<AngleOptions>): Reading;
  /** "1/4\" = 1'-0\"", "1:100", "50%" into the ratio. */
  readScale(text: string, options?: ReadOptions<ScaleOptions>): number;
  readScale(text: Text, options?: ReadOptions<ScaleOptions>): number | null;
  tryReadScale(text: Text, options?: ReadOptions<ScaleOptions>): Reading;

  /** Many lengths in one call, as formatLength writes each (null for a missing value); a
   *  RangeError "values[i]: ..." for a value no text can hold. */
  formatLengths(inches: Float64Array | readonly Value[], options?: LengthOptions): (string | null)[];
  /** Many areas or volumes in one call, as formatArea and formatVolume write each. */
  formatAreas(squareInches: Float64Array | readonly Value[], options?: AreaOptions): (string | null)[];
  formatVolumes(cubicInches: Float64Array | readonly Value[], options?: VolumeOptions): (string | null)[];
  /** Many typed lengths in one call, as readLength reads each. */
  readLengths(texts: readonly Text[], options?: ReadOptions<LengthOptions>): ListReading;
  /** Many lengths with the strict reader: its errors are notAccepted, with no span or reason. */
  parseLengths(texts: readonly Text[], options?: ReadOptions<LengthOptions>): ListReading;

  readonly ReadError: typeof ReadError;
  readonly ReadCode: typeof ReadCode;
  readonly ReadCaution: typeof ReadCaution;
}

// ---- riravu/element ------------------------------------------------------------
// The custom elements themselves are typed in element.d.ts (they need the DOM's types); these
// are the parts that need none.

/** The kinds of <riravu-length-input kind="...">. */
export type QuantityInputKind = Kind;
/** The options of any kind, as an element's `settings`. */
export type AnyOptions = LengthOptions | AreaOptions | VolumeOptions | AngleOptions | ScaleOptions;
/** The detail of the element's input and change events. */
export interface QuantityInputDetail {
  /** input: the value of the text as it is (null where it does not read or is empty);
   *  change: the committed value (null when empty). In internal units. */
  value: number | null;
  /** The text in the field. */
  text: string;
  /** Whether the text reads (or is empty). */
  ok: boolean;
  /** The caution of the text read, "none" without one. */
  caution: ReadCautionName;
  /** The core's caution message, "" without one. */
  cautionMessage: string;
  /** Why the text does not read, as the element shows it; "" when it reads. */
  error: string;
}

/** The options of createRiravu. */
export interface RiravuOptions {
  /** The decimal separator of the instance, "." by default. */
  decimalSeparator?: "." | ",";
  /** The most bytes the buffers of the instance's list calls may hold (65536 or more): a longer
   *  list is a RangeError that names the limit, and the instance stays usable. Default: all the
   *  module's WebAssembly memory can give (2 GiB, some 10^8 values a call). */
  maximumListMemory?: number;
}

/** Another instance with its own decimal separator ("." or ","): the library fixes the
 *  separator once per instance. The exports of this module use ".". */
export declare function createRiravu(options?: RiravuOptions): Promise<Riravu>;

export declare const version: string;
export declare const optionTable: Riravu["optionTable"];
export declare const formatLength: Riravu["formatLength"];
export declare const formatArea: Riravu["formatArea"];
export declare const formatVolume: Riravu["formatVolume"];
export declare const formatAngle: Riravu["formatAngle"];
export declare const formatScale: Riravu["formatScale"];
export declare const parseLength: Riravu["parseLength"];
export declare const readLength: Riravu["readLength"];
export declare const tryReadLength: Riravu["tryReadLength"];
export declare const readArea: Riravu["readArea"];
export declare const tryReadArea: Riravu["tryReadArea"];
export declare const readVolume: Riravu["readVolume"];
export declare const tryReadVolume: Riravu["tryReadVolume"];
export declare const readAngle: Riravu["readAngle"];
export declare const tryReadAngle: Riravu["tryReadAngle"];
export declare const readScale: Riravu["readScale"];
export declare const tryReadScale: Riravu["tryReadScale"];
export declare const formatLengths: Riravu["formatLengths"];
export declare const formatAreas: Riravu["formatAreas"];
export declare const formatVolumes: Riravu["formatVolumes"];
export declare const readLengths: Riravu["readLengths"];
export declare const parseLengths: Riravu["parseLengths"];
declare const riravu: Riravu;
export default riravu;

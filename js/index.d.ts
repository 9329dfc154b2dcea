// Types of the riravu package. Values are in the library's internal units:
// lengths in inches, areas in square inches, volumes in cubic inches, angles
// in radians, scales as the ratio of drawing to model.

export type LengthFormat = "feet-inches" | "fractional" | "decimal-feet" | "decimal";
export type LengthUnit = "in" | "ft" | "mm" | "cm" | "m" | "yd";
export type AreaUnit = "in" | "ft" | "mm" | "cm" | "m" | "yd";
export type VolumeUnit = "in" | "ft" | "mm" | "cm" | "m" | "yd" | "l" | "gal";
/** compatible: every text the library's parsers read and the wider typed notations;
 *  field: what a dimension field takes from a person typing (half-typed texts refused). */
export type ReadMode = "compatible" | "field";

/** The settings of lengths, areas and volumes, named as the riravu tool's options. */
export interface LengthOptions {
  /** Default "feet-inches"; "decimal" when only `unit` is given. */
  format?: LengthFormat;
  /** Unit of decimal lengths, and of a bare number read in the decimal format. Default "in". */
  unit?: LengthUnit;
  /** Decimals (0 to 9), or the power of two of the inch fraction in feet-inches and
   *  fractional (0 to 6). Default 4 for the fraction formats, 2 for the decimal ones. */
  precision?: number;
  areaUnit?: AreaUnit;
  /** 0 to 9, default 2. */
  areaPrecision?: number;
  volumeUnit?: VolumeUnit;
  /** 0 to 9, default 2. */
  volumePrecision?: number;
  /** Leave the unit text off. */
  suppressUnits?: boolean;
  /** Write whole feet as 5' 0" rather than 5'. */
  forceInches?: boolean;
  /** Write a zero fraction (6 0/2", 2.00'). */
  showFraction?: boolean;
  /** How the typed readers read; ignored by the formatters and the strict parsers. */
  mode?: ReadMode;
}

export interface AngleOptions {
  /** Decimals of degrees, 0 to 9, default 1. */
  precision?: number;
  mode?: ReadMode;
}

export interface ScaleOptions {
  /** Write the architectural or engineering form (1/4" = 1'-0"), the ratio where there is none. */
  architectural?: boolean;
  mode?: ReadMode;
}

/** The names of the stable reason codes (C++ ReadCode), each with its number. */
export type ReadCodeName =
  | "ok" | "numberExpected" | "unknownUnit" | "fractionWithoutNumerator" | "denominatorExpected"
  | "zeroDenominator" | "numberWithoutUnit" | "notDecimalSeparator" | "onlyPlusJoins"
  | "unexpectedCharacter" | "outOfRange" | "notAreaUnit" | "notVolumeUnit" | "outOfOrder"
  | "negativeScale" | "moreThanTwoSides" | "unitOnOneSideOnly" | "zeroScale" | "incomplete";
/** The names of the stable cautions (C++ ReadCaution). */
export type ReadCautionName = "none" | "inchesOverFoot" | "minutesOverDegree" | "doubledFootMark" | "noDigit";

export declare const ReadCode: Readonly<Record<ReadCodeName, number>>;
export declare const ReadCaution: Readonly<Record<ReadCautionName, number>>;

/** Where and why a text could not be read. Spans count UTF-16 units from 0;
 *  `column` is position + 1 in code points, as the tool prints it. */
export interface ReadProblem {
  position: number;
  column: number;
  length: number;
  /** The fixed English reason ("unknown unit"). */
  reason: string;
  code: ReadCodeName;
  codeNumber: number;
}

/** What tryRead* made of a text: on success `value`, and a caution when it has a doubt. */
export interface Reading extends ReadProblem {
  ok: boolean;
  /** The value when ok, 0 otherwise. */
  value: number;
  caution: ReadCautionName;
  /** The caution's English text, "" for none. */
  cautionText: string;
}

/** Thrown by the read* functions: message as the tool's,
 *  cannot read "5 fx" as a length: unknown unit "fx" at 3 */
export declare class ReadError extends Error implements ReadProblem {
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

/** A text of a list that could not be read. From parseLengths, the strict reader, it carries
 *  no span and no reason: position, column and length 0, reason "", code "", codeNumber -1. */
export interface ListProblem extends Omit<ReadProblem, "code"> {
  index: number;
  code: ReadCodeName | "";
  message: string;
}

export interface ListCaution {
  index: number;
  caution: ReadCautionName;
  cautionText: string;
}

export interface ListReading {
  /** One value per text, NaN where it could not be read. */
  values: Float64Array;
  /** The texts that could not be read, in order. */
  errors: ListProblem[];
  /** The texts read with a doubt, in order. */
  cautions: ListCaution[];
}

export interface Riravu {
  /** The library's version, "26.2.242". */
  readonly version: string;

  /** A length in inches as text: formatLength(66.5) is 5' 6 1/2". */
  formatLength(inches: number, options?: LengthOptions): string;
  /** An area in square inches as text, with its unit unless suppressUnits. */
  formatArea(squareInches: number, options?: LengthOptions): string;
  /** A volume in cubic inches as text, with its unit unless suppressUnits. */
  formatVolume(cubicInches: number, options?: LengthOptions): string;
  /** An angle in radians as degrees: formatAngle(Math.PI / 4) is "45.0". */
  formatAngle(radians: number, options?: AngleOptions): string;
  /** A drawing scale: "1:48", or 1/4" = 1'-0" with { architectural: true }. */
  formatScale(scale: number, options?: ScaleOptions): string;

  /** The strict reader, the library's own parser (5' 6" but not 5 ft 6 in): NaN where it refuses. */
  parseLength(text: string, options?: LengthOptions): number;
  /** A typed length in inches ("5 ft 6 in" is 66); throws ReadError. */
  readLength(text: string, options?: LengthOptions): number;
  tryReadLength(text: string, options?: LengthOptions): Reading;
  readArea(text: string, options?: LengthOptions): number;
  tryReadArea(text: string, options?: LengthOptions): Reading;
  readVolume(text: string, options?: LengthOptions): number;
  tryReadVolume(text: string, options?: LengthOptions): Reading;
  /** Degrees, minutes, seconds, slopes ("4:12"), grades and radians, into radians. */
  readAngle(text: string, options?: AngleOptions): number;
  tryReadAngle(text: string, options?: AngleOptions): Reading;
  /** "1/4\" = 1'-0\"", "1:100", "50%" into the ratio. */
  readScale(text: string, options?: ScaleOptions): number;
  tryReadScale(text: string, options?: ScaleOptions): Reading;

  /** Many lengths in one call, as formatLength writes each. */
  formatLengths(inches: Float64Array | readonly number[], options?: LengthOptions): string[];
  /** Many areas or volumes in one call, as formatArea and formatVolume write each. */
  formatAreas(squareInches: Float64Array | readonly number[], options?: LengthOptions): string[];
  formatVolumes(cubicInches: Float64Array | readonly number[], options?: LengthOptions): string[];
  /** Many typed lengths in one call, as readLength reads each. */
  readLengths(texts: readonly string[], options?: LengthOptions): ListReading;
  /** Many lengths with the strict reader; its errors carry no span or reason. */
  parseLengths(texts: readonly string[], options?: LengthOptions): ListReading;

  readonly ReadError: typeof ReadError;
  readonly ReadCode: typeof ReadCode;
  readonly ReadCaution: typeof ReadCaution;
}

/** Another instance with its own decimal separator ("." or ","): the library fixes the
 *  separator once per instance. The exports of this module use ".". */
export declare function createRiravu(options?: { decimalSeparator?: "." | "," }): Promise<Riravu>;

export declare const version: string;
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

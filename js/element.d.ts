// Types of riravu/element: the custom elements <riravu-length-input> and its
// kin, for the browser (they need the DOM's types: lib "dom").
/// <reference lib="dom" />
import type { QuantityInputDetail, QuantityInputKind, AnyOptions } from "./index.js";

export type { QuantityInputDetail, QuantityInputKind } from "./index.js";

/**
 * A form-associated input of a length (or, with `kind`, an area, volume, angle or scale). The
 * value is in the package's internal units: inches, square and cubic inches, radians, the
 * drawing/model ratio. Attributes: kind, name, value (the default, restored by form.reset()),
 * format, unit, precision, mode, decimal-separator ("." or ","), required, disabled, readonly,
 * placeholder, label (or aria-label, or a <label for>), pause (ms before an error shows while
 * typing, default 1000).
 */
export declare class RiravuLengthInput extends HTMLElement {
  static readonly formAssociated: true;
  /** length (the default of <riravu-length-input>), area, volume, angle or scale. */
  kind: QuantityInputKind;
  /** The package's options of the kind, over those the attributes give. */
  settings: AnyOptions;
  /** The committed value in internal units as a string, "" when empty: what the form sends. */
  value: string;
  /** The committed value, NaN when empty. */
  valueAsNumber: number;
  /** The text in the field; setting it commits it. */
  text: string;
  /** The value of the text as it is while typing; null when it does not read or is empty. */
  readonly liveValue: number | null;
  /** The `value` attribute. */
  defaultValue: string;
  name: string;
  required: boolean;
  disabled: boolean;
  readonly type: string;
  readonly form: HTMLFormElement | null;
  readonly labels: NodeList;
  readonly validity: ValidityState;
  /** Why the text does not read ("Unknown unit "fx" at column 3."), or "Enter a length." */
  readonly validationMessage: string;
  readonly willValidate: boolean;
  /** Resolves once the element has its package instance and its first value. */
  readonly ready: Promise<void>;
  checkValidity(): boolean;
  reportValidity(): boolean;
  addEventListener<K extends keyof RiravuLengthInputEventMap>(
    type: K, listener: (this: RiravuLengthInput, ev: RiravuLengthInputEventMap[K]) => unknown,
    options?: boolean | AddEventListenerOptions): void;
  addEventListener(type: string, listener: EventListenerOrEventListenerObject,
    options?: boolean | AddEventListenerOptions): void;
}
export declare class RiravuAreaInput extends RiravuLengthInput {}
export declare class RiravuVolumeInput extends RiravuLengthInput {}
export declare class RiravuAngleInput extends RiravuLengthInput {}
export declare class RiravuScaleInput extends RiravuLengthInput {}

export interface RiravuLengthInputEventMap extends HTMLElementEventMap {
  /** At every change of the text: the value of the text as it is (null where it does not read). */
  input: CustomEvent<QuantityInputDetail>;
  /** At a commit that changed the value (Enter, leaving the field, an arrow key). */
  change: CustomEvent<QuantityInputDetail>;
}

declare global {
  interface HTMLElementTagNameMap {
    "riravu-length-input": RiravuLengthInput;
    "riravu-area-input": RiravuAreaInput;
    "riravu-volume-input": RiravuVolumeInput;
    "riravu-angle-input": RiravuAngleInput;
    "riravu-scale-input": RiravuScaleInput;
  }
}

// Types of the CommonJS entry (index.cjs): the ES module's API behind promises.
import type { Riravu, RiravuOptions } from "./index.js";

/** The module's default instance ("." as the decimal separator), once its WebAssembly is ready. */
export declare const ready: Promise<Riravu>;
/** Another instance with its own decimal separator. */
export declare function createRiravu(options?: RiravuOptions): Promise<Riravu>;

#pragma once

// The one service of the platform's geometry library the units library
// reads; nothing here goes beyond it.

namespace quorin::geometry {

// The length below which a rounding change or a remainder counts as none.
//
// 1e-7 inch: far below the finest step the length formats show (1/64 inch,
// or 1e-6 of a display unit at six decimals, whose rounding moves a value by
// up to 5e-7), and far above the noise of double arithmetic on the lengths of
// a model (one ulp of 1e6 inches is 1.2e-10), so a value that carries only
// computational noise is shown as exact.
inline constexpr double EqualTol = 1e-7;

}  // namespace quorin::geometry

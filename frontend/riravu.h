/* riravu.h: lengths, areas, volumes, angles and drawing scales between
 * numbers in internal units (inches, square and cubic inches, radians, the
 * ratio of a scale) and the text people read and type, as a C interface.
 *
 * The same answers as the riravu tool and the Python and JavaScript
 * packages: options have the tool's names ("unit", "area-unit", "no-marker")
 * and values ("mm", "4", "true"), and every message is the tool's. No C++
 * type or exception crosses this interface; every pointer and size is
 * checked. Link libriravu (CMake: RiravuDezaz::riravu; pkg-config: riravu).
 *
 *   riravu_options* o = riravu_options_new("length");
 *   riravu_options_set(o, "unit", "mm");          // a unit alone: decimal
 *   char text[64];
 *   riravu_format(o, 12.5, text, sizeof text);    // 9, "317.50 mm"
 *   riravu_reading r;
 *   riravu_read(o, "5 ft 6 in", 9, &r);           // 0, r.value 66
 *   riravu_options_free(o);
 *
 * An options object may be used by any number of threads at once for
 * riravu_format and riravu_read; riravu_options_set needs it to itself.
 */
#ifndef RIRAVU_H
#define RIRAVU_H

#include <stddef.h>
#include <stdint.h>

#if defined(RIRAVU_C_BUILDING)
#define RIRAVU_C_API __attribute__((visibility("default")))
#else
#define RIRAVU_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct riravu_options riravu_options;

/* Status values below 0. A reading's code (0 or above) is one of
 * riravu_code_name's: 10 "out_of_range", 18 "incomplete", ... */
#define RIRAVU_OK 0
#define RIRAVU_ERR_UNKNOWN_OPTION (-1) /* no such option for the kind */
#define RIRAVU_ERR_BAD_VALUE (-2)      /* the option does not take that value */
#define RIRAVU_ERR_CONFLICT (-3)       /* options that contradict: precision 7 with feet-inches */
#define RIRAVU_ERR_ARGUMENT (-4)       /* a null pointer, a text longer than INT_MAX units */
#define RIRAVU_MISSING (-5)            /* NaN: a missing value has no text */
#define RIRAVU_ERR_OUT_OF_RANGE (-10)  /* a value whose text would overflow */
#define RIRAVU_ERR_NOT_FINITE (-20)    /* an infinity */

/* What riravu_read made of a text. */
typedef struct riravu_reading {
  double value; /* finite when code is 0, 0 otherwise */
  int code;     /* 0, or why the text was refused (riravu_code_name) */
  int caution;  /* 0, or a doubt about a text read all the same (riravu_caution_name) */
  /* The part that could not be read, in units of the input (bytes of UTF-8,
   * units of UTF-16): [position, position + length); position -1 where the
   * reader cannot tell. column: 1-based, in code points; 0 where position is -1. */
  long position;
  long length;
  long column;
  /* The message: why it was refused, or the caution; "" otherwise. Always
   * NUL-terminated; every message fits. */
  char message[1024];
} riravu_reading;

/* "26.2.242". */
RIRAVU_C_API const char* riravu_version(void);

/* New options for a kind: "length", "area", "volume", "angle" or "scale";
 * NULL for any other kind or when memory runs out. Nothing set: feet and
 * inches to sixteenths, two decimals, the field mode. */
RIRAVU_C_API riravu_options* riravu_options_new(const char* kind);
/* Frees the options; NULL is allowed. */
RIRAVU_C_API void riravu_options_free(riravu_options* o);

/* Sets an option by the tool's name and value: riravu_options_set(o,
 * "unit", "mm"), (o, "precision", "1"), (o, "no-marker", "true"). Flags take
 * "true", "false", "1", "0" or "" (true). Returns RIRAVU_OK,
 * RIRAVU_ERR_UNKNOWN_OPTION, RIRAVU_ERR_BAD_VALUE (the options unchanged,
 * the reason in riravu_options_error) or RIRAVU_ERR_ARGUMENT. */
RIRAVU_C_API int riravu_options_set(riravu_options* o, const char* name, const char* value);
/* Why the last riravu_options_set failed, or why the options as they stand
 * contradict each other; "" otherwise. Valid until the next set or free. */
RIRAVU_C_API const char* riravu_options_error(const riravu_options* o);

/* Writes `value` as UTF-8 into out[0..size): returns the length of the
 * text in bytes, without the NUL; the text and a NUL are written only when
 * size is greater than that length (out may be NULL when size is 0), and
 * nothing otherwise. A negative status instead: RIRAVU_MISSING for NaN,
 * RIRAVU_ERR_NOT_FINITE, RIRAVU_ERR_OUT_OF_RANGE, RIRAVU_ERR_CONFLICT,
 * RIRAVU_ERR_ARGUMENT. */
RIRAVU_C_API int riravu_format(const riravu_options* o, double value, char* out, size_t size);
/* Why riravu_format refuses `value`, as riravu_format writes a text
 * (returns the length needed); "" for a value it writes. */
RIRAVU_C_API int riravu_format_error(const riravu_options* o, double value, char* out, size_t size);

/* Reads `length` bytes of UTF-8 (malformed bytes read as U+FFFD) or
 * `length` UTF-16 units into *out. Returns out->code: 0 when read, the
 * reason otherwise; RIRAVU_ERR_CONFLICT or RIRAVU_ERR_ARGUMENT (out, when not
 * NULL, then holds code -3 or -4 and the message). */
RIRAVU_C_API int riravu_read(const riravu_options* o, const char* utf8, size_t length,
                             riravu_reading* out);
RIRAVU_C_API int riravu_read_utf16(const riravu_options* o, const uint16_t* utf16, size_t length,
                                   riravu_reading* out);

/* The option tables. Options are numbered from 0 to riravu_option_count() - 1. */
RIRAVU_C_API int riravu_option_count(void);
/* "format", "unit", ...; NULL out of range. */
RIRAVU_C_API const char* riravu_option_name(int option);
/* "choice", "count" or "flag"; NULL out of range. */
RIRAVU_C_API const char* riravu_option_type(int option);
/* Whether writing (writing != 0) or reading a value of `kind` takes the option. */
RIRAVU_C_API int riravu_option_takes(int option, const char* kind, int writing);
/* The names a choice takes ("in", "ft", ...): their count, and each; NULL out of range. */
RIRAVU_C_API int riravu_choice_count(int option);
RIRAVU_C_API const char* riravu_choice_name(int option, int choice);
/* "ok", "unknown_unit", "out_of_range", ... for a reading's code; NULL out of range. */
RIRAVU_C_API const char* riravu_code_name(int code);
/* "none", "inches_over_foot", ... ; NULL out of range. */
RIRAVU_C_API const char* riravu_caution_name(int caution);

/* Chooses the decimal separator, '.' or ',', for the whole process: only
 * before the first value is written or read. Returns 1 when it took effect,
 * 0 otherwise. Without it the separator is the locale's. */
RIRAVU_C_API int riravu_set_decimal_separator(char separator);

#ifdef __cplusplus
}
#endif

#endif /* RIRAVU_H */

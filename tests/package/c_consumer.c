/* An outside C program using the installed C interface: options by name,
 * a value written into a buffer of its own, a text read back, a refusal. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "frontend/riravu.h"

/* Decides the exit status at the end of main, which is how a caller learns the outcome. */
static int failures = 0;

/* Reports and counts but does not stop, so one run shows all the mismatches. */
static void check(int ok, const char* what) {
  if (!ok) {
    printf("WRONG: %s\n", what);
    ++failures;
  }
}

/* The checks share one options object, and each setting stays in force for the calls after it, so
   their order matters. */
int main(void) {
  char text[64];
  riravu_reading reading;
  riravu_options* length = riravu_options_new("length");
  check(length != NULL && riravu_options_new("furlong") == NULL, "options for a kind");
  check(strcmp(riravu_version(), "@RIRAVU_VERSION@") == 0, "version");

  /* 66.5 inches are 5 feet and 6.5 inches. The result is the text's length without the NUL. */
  check(riravu_format(length, 66.5, text, sizeof text) == 9 && strcmp(text, "5' 6 1/2\"") == 0,
        "feet and inches");
  check(riravu_format(length, 66.5, NULL, 0) == 9, "the length needed, nothing written");
  /* Nine characters need ten bytes. A result equal to or above the buffer size therefore tells the
     caller that the text did not fit. */
  check(riravu_format(length, 66.5, text, 9) == 9, "a buffer one byte short writes nothing");
  check(riravu_format(length, NAN, text, sizeof text) == RIRAVU_MISSING, "NaN is missing");
  check(riravu_format(length, INFINITY, text, sizeof text) == RIRAVU_ERR_NOT_FINITE, "infinity");

  check(riravu_options_set(length, "unit", "mm") == RIRAVU_OK, "set unit");
  check(riravu_format(length, 12.5, text, sizeof text) == 9 && strcmp(text, "317.50 mm") == 0,
        "a unit alone means decimal");
  /* The unit set above applies to reading too: 100 mm comes back in inches. */
  check(riravu_read(length, "100", 3, &reading) == 0 && reading.value == 100.0 / 25.4,
        "a bare number in the unit");
  check(riravu_options_set(length, "presicion", "1") == RIRAVU_ERR_UNKNOWN_OPTION &&
            strstr(riravu_options_error(length), "did you mean \"precision\"") != NULL,
        "unknown option");

  /* Columns count from 1, so the "f" at index 2 is column 3. */
  check(riravu_read(length, "5 fx", 4, &reading) == 2 && reading.column == 3 &&
            strcmp(reading.message, "cannot read \"5 fx\" as a length: unknown unit \"fx\" at 3") ==
                0,
        "a refusal with its reason and column");
  /* Uses the reading filled by the refused call above. */
  check(strcmp(riravu_code_name(reading.code), "unknown_unit") == 0, "code name");
  check(riravu_options_set(NULL, "unit", "mm") == RIRAVU_ERR_ARGUMENT &&
            riravu_format(NULL, 1.0, text, sizeof text) == RIRAVU_ERR_ARGUMENT &&
            riravu_format(length, 1.0, NULL, 8) == RIRAVU_ERR_ARGUMENT &&
            riravu_read(length, NULL, 1, &reading) == RIRAVU_ERR_ARGUMENT &&
            riravu_read(length, "1", 1, NULL) == RIRAVU_ERR_ARGUMENT,
        "null pointers are refused");
  /* Each setting is accepted alone; the clash shows up at the first use. It comes last because it
     leaves these options unusable. */
  check(riravu_options_set(length, "format", "fractional") == RIRAVU_OK &&
            riravu_options_set(length, "precision", "7") == RIRAVU_OK &&
            riravu_format(length, 1.0, text, sizeof text) == RIRAVU_ERR_CONFLICT &&
            strstr(riravu_options_error(length), "beyond sixty-fourths") != NULL &&
            riravu_read(length, "1", 1, &reading) == RIRAVU_ERR_CONFLICT,
        "contradicting options are refused when used");
  riravu_options_free(length);

  riravu_options* area = riravu_options_new("area");
  const uint16_t sq[] = {'2', ' ', 's', 'q', ' ', 'f', 't'};
  /* The length is given in code units, with no terminator needed. 2 square feet are 2 * 144 = 288
     square inches. */
  check(riravu_read_utf16(area, sq, 7, &reading) == 0 && reading.value == 288.0, "UTF-16");
  check(riravu_format(area, 288.0, text, sizeof text) > 0 && strcmp(text, "2 ft\xC2\xB2") == 0,
        "area");
  riravu_options_free(area);
  /* Freeing NULL is allowed, as with free. */
  riravu_options_free(NULL);
  return failures == 0 ? 0 : 1;
}

/* A C program on the installed C interface (frontend/riravu.h): the lengths
 * of a cut list, typed by a person, read in the field mode and written back
 * in millimetres; what cannot be read is reported with the reason. */
#include <stdio.h>
#include <string.h>

#include "frontend/riravu.h"

int main(int argc, char** argv) {
  riravu_options* typed = riravu_options_new("length");
  riravu_options* metric = riravu_options_new("length");
  if (typed == NULL || metric == NULL) return 2;
  /* A unit alone means the decimal format; one decimal. */
  riravu_options_set(metric, "unit", "mm");
  riravu_options_set(metric, "precision", "1");
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    riravu_reading reading;
    if (riravu_read(typed, argv[i], strlen(argv[i]), &reading) != 0) {
      printf("%s\n", reading.message);
      status = 1;
      continue;
    }
    char text[64];
    if (riravu_format(metric, reading.value, text, sizeof text) < 0) return 2;
    printf("%-12s %s%s%s\n", argv[i], text, reading.caution != 0 ? "  warning: " : "",
           reading.caution != 0 ? reading.message : "");
  }
  riravu_options_free(typed);
  riravu_options_free(metric);
  return status;
}

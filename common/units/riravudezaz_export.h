#pragma once

// Visibility of the units library. It is built with hidden visibility; only
// what carries RIRAVUDEZAZ_API is exported.
#if defined(_WIN32)
#if defined(RIRAVUDEZAZ_BUILDING)
#define RIRAVUDEZAZ_API __declspec(dllexport)
#else
#define RIRAVUDEZAZ_API __declspec(dllimport)
#endif
#else
#define RIRAVUDEZAZ_API __attribute__((visibility("default")))
#endif

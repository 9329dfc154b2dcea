#pragma once

// Visibility of the ZavivoRoded services. The library is built with hidden
// visibility; only what carries ZAVIVORODED_API is exported.
#if defined(_WIN32)
#if defined(ZAVIVORODED_BUILDING)
#define ZAVIVORODED_API __declspec(dllexport)
#else
#define ZAVIVORODED_API __declspec(dllimport)
#endif
#else
#define ZAVIVORODED_API __attribute__((visibility("default")))
#endif

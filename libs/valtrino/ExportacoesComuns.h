#pragma once

// Marks a function of a product library's export table: C linkage, the
// product's name, visible to the host (everything else in the library is
// hidden).
#define VALTRINO_EXPORT extern "C" __attribute__((visibility("default")))

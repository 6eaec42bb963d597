#pragma once

// The role windows of this folder, one line per role in JanelasPapeis.cpp.
// The library's start-up (or a test) installs them into the entity window's
// role registry (entities/core/JanelasPapeis.h).
void InstalaJanelasPapeis();

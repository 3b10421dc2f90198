#pragma once
// Marks what the Ombrex shared library exports; everything else stays inside it.
#define OMBREX_API __attribute__((visibility("default")))

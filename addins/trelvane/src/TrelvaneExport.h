#pragma once
// The library is built with hidden symbols; only what the framework looks up is exported.
#define TRELVANE_EXPORT __attribute__((visibility("default")))

// Source paths given to the assertion reporter: the build's root (TRELVANE_REPORT_ROOT) followed
// by the framework, module and file the report comes from.
#ifndef TRELVANE_REPORT_ROOT
#define TRELVANE_REPORT_ROOT ""
#endif
#define TRELVANE_REPORT_PATH(file) TRELVANE_REPORT_ROOT "/VLKCloudEditorFeatures/Trelvane.m/src/" file

#pragma once
// The engine's file utilities.
#include <cstdio>

// Opens the file at the wide path for reading (binary when `binary`), or answers null.
std::FILE* OpenFile(const wchar_t* path, bool binary);
void CloseFile(std::FILE* file);

#pragma once
// Process-wide entry points of the knowledge engine, and the magnitude types.
#include "knowledge/VLKITypeDictionary.h"

class VLKGlobalFunctions {
public:
    // The installed type dictionary; null when none is installed.
    static VLKITypeDictionary_var GetTypeDictionary();
};

class VLKCkeGlobalFunctions {
public:
    // The installed function factory; null when none is installed.
    static VLKICkeFunctionFactory_var GetFunctionFactory();
};

class VLKParmDictionary {
public:
    static VLKICkeType_var LengthType();
    static VLKICkeType_var IntegerType();
};

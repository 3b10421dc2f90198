#pragma once
// Fills exchange records with values that differ from their defaults, field by field from
// their field tables, so that tests and benchmarks cover every field of every record.
#include "zqk_api/exchange_object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zqk::testing {

// A fresh record of that exchange class with every field set to a non-default value
// (sub-records nested a few levels deep); null when the class has no filler.
std::shared_ptr<IExchangeObject> makeFilledObject(const std::wstring& className);
// The classes makeFilledObject knows.
std::vector<std::wstring> filledClassNames();

}  // namespace zqk::testing

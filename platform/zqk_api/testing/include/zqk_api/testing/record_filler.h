#pragma once
// Fills exchange records with values that differ from their defaults, field by field from
// their field tables, so that tests and benchmarks cover every field of every record.
#include "model/exchange_model.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zqk::testing {

// A fresh record of that exchange class with every field set to a non-default value
// (sub-records nested a few levels deep); null when the class has no filler.
std::shared_ptr<IExchangeObject> makeFilledObject(const std::wstring& className);
// The classes makeFilledObject knows.
std::vector<std::wstring> filledClassNames();

// Envelope text of an object, and an object read back from such a text.
std::wstring envelopeText(const std::shared_ptr<IExchangeObject>& object);
std::shared_ptr<IExchangeObject> readEnvelope(const std::wstring& text, bool delayedLoading);

}  // namespace zqk::testing

#pragma once
// The seven texts around a PMI value (of a GD&T, a dimension or a datum reference).
#include "zqk_api/exc/pmi.h"

#include <memory>

class QOBOstPMIText;

namespace zqk::ostrel::quarn {

// A fresh record holding each of the seven texts the engine has: after, before, below, lower,
// prefix, suffix, upper. Made also when the engine has none of them.
std::shared_ptr<ExcPMIText> copyPMIText(const QOBOstPMIText& text);

}  // namespace zqk::ostrel::quarn

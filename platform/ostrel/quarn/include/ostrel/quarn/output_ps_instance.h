#pragma once
// One instance of the output product structure: a placed use of a reference.
#include "ostrel/quarn/wstring.h"

#include <cstdint>
#include <memory>

namespace ostrel::quarn::detail {
struct OutputInstanceData;
struct OutputAccess;
}  // namespace ostrel::quarn::detail

class QOBOstOutputPSReference;

// Stands in for the engine's output instance of a reference: a name, a 3x3 matrix (rows)
// and a translation, an optional colour and alpha, hidden and suppressed flags (defaults: no
// name, identity, no offset, no colour, shown, not suppressed). A handle: copies share one
// instance. Values are kept as given. Setters may fail or wait as scripted (call
// "QOBOstOutputPSInstance::<setter>", with the id of the reference it places).
class QOBOstOutputPSInstance {
public:
    explicit QOBOstOutputPSInstance(const QOBOstOutputPSReference& reference);

    bool SetName(const QOBOstWString& name);
    bool SetInstancePositionMatrix(const double matrix[3][3], const double translation[3]);
    bool SetRGBColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue);
    bool SetAlphaColor(std::uint16_t alpha);
    bool SetHidden(bool hidden);
    bool SetSuppressed(bool suppressed);

private:
    friend struct ostrel::quarn::detail::OutputAccess;
    std::shared_ptr<ostrel::quarn::detail::OutputInstanceData> m_data;
};

#pragma once
// Kernel data as the older API sees it: a conversion's target, or a source over the caller's
// entities or assembly models.
#include "ostrel/connect/result.h"
#include "ostrel/connect/unit.h"

#include <memory>

class ENTITY_LIST;
class asm_model_list;
class QOBOstVisuData;

namespace ostrel::connect::detail {
struct TeskContent;
}

// Owns what a conversion put in it until it hands it out: GetEntities and GetModels give a
// new list object each, and what they list is the caller's from then on (a second call finds
// nothing left). What it still holds is deleted with it. As a source it owns nothing.
class QOBITeskDocument {
public:
    QOBITeskDocument();
    explicit QOBITeskDocument(const ENTITY_LIST& entities);
    explicit QOBITeskDocument(const asm_model_list& models);
    ~QOBITeskDocument();
    QOBITeskDocument(const QOBITeskDocument&) = delete;
    QOBITeskDocument& operator=(const QOBITeskDocument&) = delete;

    QOBIResult GetEntities(ENTITY_LIST*& list);
    QOBIResult GetModels(asm_model_list*& list);
    // The visualization read-out comes with its converter; until then this fails.
    QOBIResult GetVisualizationData(QOBOstVisuData& data);
    // The units the kernel data are in (millimetre until set); a writer converts from them.
    QOBIResult GetUnit(QOBIUnit& unit) const;
    QOBIResult SetUnit(const QOBIUnit& unit);

    ostrel::connect::detail::TeskContent& Content() { return *m_content; }

private:
    std::unique_ptr<ostrel::connect::detail::TeskContent> m_content;
};

#pragma once
// A GD&T annotation with its rows.
#include "ostrel/quarn/pmi_annotation.h"
#include "ostrel/quarn/pmi_gdt_frame.h"
#include "ostrel/quarn/pmi_text.h"

#include <memory>

namespace ostrel::model {
struct PmiGdt;
struct PmiGdtRow;
}  // namespace ostrel::model

// Stands in for one row of a GD&T's feature control frame. Records nothing for tests.
class QOBOstPMIGDTRow {
public:
    QOBOstPMIGDTRow() = default;
    QOBOstPMIGDTRow(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                    const ostrel::model::PmiGdtRow& row);

    QOBOstPMIZoneModifierIterator GetZoneModifierIterator() const;
    QOBOstPMIToleranceValueType GetModDiaType() const;
    double GetRateUnit1() const;
    double GetRateUnit2() const;
    double GetToleranceMagnitude() const;
    double GetRefinementTol() const;
    QOBOstPMIGDTRefFrame GetRefFrame() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::PmiGdtRow* m_row = nullptr;
};

using QOBOstPMIGDTRowIterator = QOBOstReadOutIterator<QOBOstPMIGDTRow, ostrel::model::PmiGdtRow>;

// Stands in for the engine's GD&T. Records nothing for tests.
class QOBOstPMIGDT : public QOBOstPMIAnnotation {
public:
    QOBOstPMIGDT() = default;
    QOBOstPMIGDT(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source, const ostrel::model::PmiGdt& gdt);

    // Writes both values.
    void GetToleranceInfo(QOBOstPMIToleranceType& type, bool& allAround) const;
    QOBOstPMIText GetNote() const;
    QOBOstPMIGDTRowIterator GetRows() const;

private:
    const ostrel::model::PmiGdt* m_gdt = nullptr;
};

using QOBOstPMIGDTIterator = QOBOstReadOutIterator<QOBOstPMIGDT, ostrel::model::PmiGdt>;

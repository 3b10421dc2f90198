/*
 * Implements the document that is either a conversion's target or a wrapper round the caller's
 * entities or models. A source document keeps pointers to the caller's lists and registers its
 * thread until destruction. A target owns what the conversion made until GetEntities or GetModels
 * hands it over, and release() deletes the rest. The getters first ask plannedFailure, which can
 * replace their answer.
 */
#include "ostrel/connect/tesk_document.h"

#include "live_counts.h"
#include "ostrel/quarn/visu_data_of_model.h"
#include "pending_sources.h"
#include "tesk_content.h"

#include <tesk/assembly.h>
#include <tesk/entity.h>

namespace ostrel::connect::detail {

void TeskContent::release() {
    visualization.reset();
    // The kernel is called for a list just when something is still held; clearing it afterwards
    // makes a second release() do nothing.
    if (!entities.empty()) {
        ENTITY_LIST list;
        for (ENTITY* entity : entities) list.add(entity);
        api_del_entity_list(list);
        entities.clear();
    }
    if (!rootModels.empty()) {
        asm_model_list list;
        for (asm_model* model : rootModels) list.add(model);
        asmi_model_cleanup_tree(list, 1);
        rootModels.clear();
    }
}

}  // namespace ostrel::connect::detail

using ostrel::connect::detail::LegacyScript;
using ostrel::connect::detail::TeskContent;

QOBITeskDocument::QOBITeskDocument() : m_content(std::make_unique<TeskContent>()) { ++ostrel::quarn::live::documents; }

// Delegating to the default constructor counts the document once, matching the single decrement in
// the destructor. Only the list's address is kept, so the caller's list must outlive its use here.
QOBITeskDocument::QOBITeskDocument(const ENTITY_LIST& entities) : QOBITeskDocument() {
    m_content->role = TeskContent::Role::EntitySource;
    m_content->sourceEntities = &entities;
    m_content->madeOn = ostrel::connect::detail::registerKernelSource();
}

QOBITeskDocument::QOBITeskDocument(const asm_model_list& models) : QOBITeskDocument() {
    m_content->role = TeskContent::Role::ModelSource;
    m_content->sourceModels = &models;
    m_content->madeOn = ostrel::connect::detail::registerKernelSource();
}

QOBITeskDocument::~QOBITeskDocument() {
    // Unregisters under the thread that registered the source, which may differ from the one
    // destroying it.
    if (m_content->role != TeskContent::Role::Target)
        ostrel::connect::detail::unregisterKernelSource(m_content->madeOn);
    m_content->release();
    --ostrel::quarn::live::documents;
    ostrel::quarn::live::recordDocumentDeletion();
}

QOBIResult QOBITeskDocument::GetEntities(ENTITY_LIST*& list) {
    list = nullptr;
    if (auto failure = plannedFailure("QOBITeskDocument::GetEntities", &m_content->conversion)) {
        // A planned failure of another kind than Result reports success with a null list, so
        // callers must check the pointer as well.
        if (failure->answer != LegacyScript::Answer::Result) return QOBIResult::Success();
        return failure->result;
    }
    list = new ENTITY_LIST();
    if (m_content->role == TeskContent::Role::EntitySource) {
        // A source lends its entities: nothing is cleared, so each call gives the same ones in a
        // new list.
        for (ENTITY* entity : *m_content->sourceEntities) list->add(entity);
        return QOBIResult::Success();
    }
    for (ENTITY* entity : m_content->entities) list->add(entity);
    m_content->entities.clear();  // the caller's now
    return QOBIResult::Success();
}

QOBIResult QOBITeskDocument::GetModels(asm_model_list*& list) {
    list = nullptr;
    if (auto failure = plannedFailure("QOBITeskDocument::GetModels", &m_content->conversion)) {
        if (failure->answer != LegacyScript::Answer::Result) return QOBIResult::Success();
        return failure->result;
    }
    list = new asm_model_list();
    if (m_content->role == TeskContent::Role::ModelSource) {
        for (asm_model* model : *m_content->sourceModels) list->add(model);
        return QOBIResult::Success();
    }
    // The new list takes over the root models; a second call on a target gives an empty list, not
    // null.
    for (asm_model* model : m_content->rootModels) list->add(model);
    m_content->rootModels.clear();  // the caller's now
    return QOBIResult::Success();
}

QOBIResult QOBITeskDocument::GetUnit(QOBIUnit& unit) const {
    unit = m_content->unit;
    return QOBIResult::Success();
}

QOBIResult QOBITeskDocument::SetUnit(const QOBIUnit& unit) {
    m_content->unit = unit;
    return QOBIResult::Success();
}

QOBIResult QOBITeskDocument::GetVisualizationData(QOBOstVisuData& data) {
    if (auto failure = plannedFailure("QOBITeskDocument::GetVisualizationData", &m_content->conversion)) {
        // Unlike the two list getters, this returns the planned result whatever the answer kind,
        // and `data` stays as it was.
        return failure->result;
    }
    if (!m_content->visualization) {
        return {QOBIResult::kCodeFailed, "the document was not converted with the Visualization representation",
                QOBIResult::kCriticityCritical};
    }
    const ostrel::connect::detail::DocumentVisualization& visualization = *m_content->visualization;
    // Converted with the representation but without any scene found: that is a success with an
    // empty read-out, not a failure.
    data = visualization.visualization
               ? ostrel::quarn::detail::visuDataOfModel(visualization.model, *visualization.visualization)
               : QOBOstVisuData();
    return QOBIResult::Success();
}

#pragma once
// What the engine's multi-process spooler converts: the parts of a structure, of some kinds.
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/policy.h"

#include <cstdint>

// Stands in for the engine's batch definition: the unique references of the structure, under
// the policy, converted as the added types (1 visualization, 2 geometry). Records nothing.
class QOBOstMultiProcessBatchDefinition {
public:
    // A reference the spooler handed out: its id and what was converted of it (1, 2, or 3 for
    // both).
    class Token_t {
    public:
        int GetImportedRepresentation() const { return m_representation; }
        std::uint32_t GetRefID() const { return m_refId; }

    private:
        friend class QOBOstMultiProcessSpoolerEx;
        int m_representation = 0;
        std::uint32_t m_refId = 0;
    };

    QOBOstMultiProcessBatchDefinition(const QOBOstInputProductStructure& structure, const QOBOstPolicy& policy)
        : m_structure(structure), m_policy(policy) {}

    // Adds 1 (visualization) or 2 (geometry); answers false, adding nothing, for other types.
    bool AddType(int type) {
        if (type != 1 && type != 2) return false;
        m_representation |= type;
        return true;
    }

private:
    friend class QOBOstMultiProcessSpoolerEx;

    QOBOstInputProductStructure m_structure;
    QOBOstPolicy m_policy;
    int m_representation = 0;
};

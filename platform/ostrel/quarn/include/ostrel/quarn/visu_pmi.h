#pragma once
// The payload of a PMI leaf (any node type but 5, 7 and 9).
#include "ostrel/quarn/visu_edge.h"
#include "ostrel/quarn/visu_entity_iterator.h"
#include "ostrel/quarn/visu_leaf.h"
#include "ostrel/quarn/visu_text.h"

// Stands in for the engine's visualization PMI: the leaf's names, edges, texts and the
// entities it is linked to.
class QOBOstVisuPMI : public ostrel::quarn::detail::VisuLeafHeader {
public:
    using VisuLeafHeader::VisuLeafHeader;

    QOBOstVisuEdgeIter GetEdgeIterator() const;
    QOBOstVisuTextIter GetTextIterator() const;
    QOBOstVisuEntityIter GetLinkedElementIterator() const;
};

#pragma once
// An output part whose geometry is kernel entities.
#include "ostrel/quarn/output_part.h"

#include <tesk/entity.h>

// Stands in for the engine's kernel-bound output part. SetPartEntities keeps the list it is
// given (replacing an earlier one) and owns nothing: the entities stay the caller's, the
// part never touches them but to save the bodies among them when a writer writes it, so the
// caller may delete them once the file is written, before the part goes.
class QOBOstTeskOutputPart : public QOBOstOutputPart {
public:
    QOBOstTeskOutputPart() = default;

    // Scripted as "QOBOstTeskOutputPart::SetPartEntities".
    bool SetPartEntities(const ENTITY_LIST& entities);
    ENTITY_LIST GetPartEntities() const;
};

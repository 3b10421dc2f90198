#pragma once
// Finding a PMI data's annotations by id, for the read-out's handles that name them by id (a
// datum's targets, a modified datum's datum, a capture's annotations).
#include <memory>
#include <string>
#include <utility>

namespace ostrel::model {
struct PmiData;
struct PmiAnnotation;
struct PmiDatum;
struct PmiDatumTarget;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

// The first of that id in set, view and kind order; null when there is none.
const model::PmiAnnotation* findAnnotation(const model::PmiData* pmi, const std::string& id);
const model::PmiDatum* findDatum(const model::PmiData* pmi, const std::string& id);
const model::PmiDatumTarget* findDatumTarget(const model::PmiData* pmi, const std::string& id);

// The element found, else a fresh one that has only the id (the first member, which keeps it).
template <class Element>
std::pair<std::shared_ptr<const Element>, const Element*> foundOrIdOnly(const Element* found, const std::string& id) {
    if (found != nullptr) return {nullptr, found};
    auto idOnly = std::make_shared<Element>();
    idOnly->id = id;
    const Element* element = idOnly.get();
    return {std::move(idOnly), element};
}

}  // namespace ostrel::quarn::detail

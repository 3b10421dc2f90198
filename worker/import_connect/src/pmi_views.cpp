/*
 * Groups PMI annotations into views, one for each display plane. A carrier's plane directions form
 * a key; the table looks the key up by a coarse hash and then compares vectors within tolerance,
 * and a view is created and stored when none matches. The caller keeps the table and the counter
 * across carriers, so that they can share views.
 */
#include "import_connect/pmi_display_plane.h"
#include "import_connect/pmi_import.h"

#include <array>
#include <string>

namespace zqk::ostrel::connect {
namespace {

std::uint64_t fnv1a64(std::int32_t value) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto bits = static_cast<std::uint32_t>(value);
    // Bytes are taken by shifting from the lowest up, so the hash does not depend on the machine's
    // byte order.
    for (int byte = 0; byte < 4; ++byte) {
        hash ^= (bits >> (8 * byte)) & 0xFFu;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool samePlane(const DisplayPlaneKey& a, const DisplayPlaneKey& b) {
    return same_vector(a.u, b.u, QOBresabs) && same_vector(a.v, b.v, QOBresabs);
}

ExcVector3d exchangeVector(const QOBvector& v) { return ExcVector3d(v.x(), v.y(), v.z()); }

}  // namespace

std::uint64_t hashDisplayPlane(const DisplayPlaneKey& key) {
    const std::array<double, 6> coordinates{key.u.x(), key.u.y(), key.u.z(), key.v.x(), key.v.y(), key.v.z()};
    std::uint64_t hash = 0;
    for (std::size_t i = 0; i < coordinates.size(); ++i) {
        // Four decimals count and the rest is cut off: 0.70710678 becomes 7071. The shift by i
        // makes the same value hash differently in each of the six places.
        hash ^= fnv1a64(static_cast<std::int32_t>(coordinates[i] * 10000.0)) << i;
    }
    return hash;
}

std::shared_ptr<ExcPMIAnnotationView> PmiViewTable::find(const DisplayPlaneKey& key) const {
    const auto bucket = m_buckets.find(hashDisplayPlane(key));
    if (bucket == m_buckets.end()) return nullptr;
    for (std::size_t index : bucket->second) {
        // Different planes can share a hash, so the vectors themselves decide.
        if (samePlane(m_views[index].first, key)) return m_views[index].second;
    }
    return nullptr;
}

void PmiViewTable::add(const DisplayPlaneKey& key, std::shared_ptr<ExcPMIAnnotationView> view) {
    // The size before the append is the index that the new entry gets, so this line must come
    // first.
    m_buckets[hashDisplayPlane(key)].push_back(m_views.size());
    m_views.emplace_back(key, std::move(view));
}

std::shared_ptr<ExcPMIAnnotationView> viewForDisplayPlane(PmiViewTable& table, std::int32_t& viewCounter,
                                                          const ENTITY* carrier) {
    const DisplayPlaneFrame frame = displayPlaneFrame(displayPropertiesOf(carrier));
    const DisplayPlaneKey key{frame.u, frame.v};
    if (auto known = table.find(key)) return known;
    auto view = std::make_shared<ExcPMIAnnotationView>();
    view->setName(L"View_" + std::to_wstring(viewCounter));
    view->setId(L"view_" + std::to_wstring(viewCounter));
    view->setOrigin(ExcVector3d(0, 0, 0));
    view->setVectorU(exchangeVector(key.u));
    view->setVectorV(exchangeVector(key.v));
    table.add(key, view);
    // Only a new view uses up a number: at 3 it becomes View_3 with id view_3, and the next new
    // one gets 4.
    ++viewCounter;
    return view;
}

}  // namespace zqk::ostrel::connect

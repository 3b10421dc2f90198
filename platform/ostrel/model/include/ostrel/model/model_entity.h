#pragma once
// The value types every section shares, and the entity reference: what an engine entity
// (QOBOstEntity) handed out anywhere in the read-out refers to.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/model/members.h"

namespace ostrel::model {

using Vec2f = std::array<float, 2>;
using Vec3f = std::array<float, 3>;
using Vec3d = std::array<double, 3>;
using Rgb16 = std::array<std::uint16_t, 3>;
inline constexpr std::array<double, 9> kIdentity3d{1, 0, 0, 0, 1, 0, 0, 0, 1};

// The engine's entity types (GetEntityType) that name something; any other number is kept
// as it is, for the converter's unknown-type path.
enum EntityType : std::int32_t { InstanceEntity = 2, KernelEntity = 3, VisuElementEntity = 6, FeatureEntity = 7 };
// What a kernel entity reference names in its body: the body itself, one of its faces,
// edges or vertices by index, or its transform (a kernel entity of none of those kinds).
enum KernelKind : std::int32_t {
    BodyKernel = 0,
    FaceKernel = 1,
    EdgeKernel = 2,
    VertexKernel = 3,
    TransformKernel = 4
};

// An origin and two directions: view axes, clipping planes.
struct ViewAxis {
    Vec3f origin{0, 0, 0};
    Vec3f u{1, 0, 0};
    Vec3f v{0, 1, 0};
    template <class S, class V>
    static void members(S& s, V& v) {
        v("origin", s.origin);
        v("u", s.u);
        v("v", s.v);
    }
};
struct EntityRef {
    std::int32_t type = KernelEntity;
    // Persistent ids of the instances down to the part, outermost first; empty for an entity
    // already at the part level. For an instance entity, the instances it walks.
    std::vector<std::string> instancePath;
    std::int32_t kernelKind = BodyKernel;
    std::optional<std::uint32_t> body;     // index into the part's bodies
    std::optional<std::uint32_t> element;  // face, edge or vertex index within that body
    std::optional<std::string> id;         // visualization element or feature id (absent: it reports none)
    template <class S, class V>
    static void members(S& s, V& v) {
        v("type", s.type);
        v("instancePath", s.instancePath);
        v("kernelKind", s.kernelKind, Bounds{BodyKernel, TransformKernel});
        v("body", s.body);
        v("element", s.element);
        v("id", s.id);
    }
};

}  // namespace ostrel::model

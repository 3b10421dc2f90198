// The element operations that mesh, wire, point set, PMI, face, edge and points share.
#include "ostrel/quarn/visu_output_element.h"

#include "visu_output_call.h"
#include "visu_output_checks.h"
#include "wide_text.h"

#include <string>

namespace ostrel::quarn::detail {
namespace {

// Per element kind: its call names, where its names go and how its points are counted.
template <class Build>
struct ElementKind;

// Leaves keep the three names directly in their values, so this kind writes them itself and does
// not use NamedKind.
template <>
struct ElementKind<VisuLeafBuild> {
    static constexpr const char* kMechanicalId = "QOBOstVisuOutputLeaf::SetMechanicalID";
    static constexpr const char* kId = "QOBOstVisuOutputLeaf::SetID";
    static constexpr const char* kDisplayName = "QOBOstVisuOutputLeaf::SetDisplayName";
    static constexpr const char* kPoints = "QOBOstVisuOutputLeaf::SetPoints";
    static void mechanicalId(VisuLeafBuild& leaf, std::string text) { leaf.values.mechanicalId = std::move(text); }
    static void id(VisuLeafBuild& leaf, std::string text) { leaf.values.id = std::move(text); }
    static void displayName(VisuLeafBuild& leaf, std::string text) { leaf.values.displayName = std::move(text); }
    static void points(const char* call, VisuLeafBuild& leaf, int count, const float* points) {
        // Here count means points, so a count of 2 reads 6 floats. The old points are replaced
        // only once the check has returned.
        leaf.values.points = checkedFloats(call, count, points, 3);
    }
};

// Faces, edges and points keep their names apart.
template <class Build>
struct NamedKind {
    static model::ElementNames& namesOf(Build& build) {
        // The choice is made at compile time: a build type whose values have a names member uses
        // that one, and the others use names on the build itself. The branch not taken is never
        // instantiated, so it need not compile for that type.
        if constexpr (requires { build.values.names; }) {
            // The function returns a reference, which is what lets the setters below write into
            // the element.
            return build.values.names;
        } else {
            return build.names;
        }
    }
    static void mechanicalId(Build& build, std::string text) { namesOf(build).mechanicalId = std::move(text); }
    static void id(Build& build, std::string text) { namesOf(build).id = std::move(text); }
    static void displayName(Build& build, std::string text) { namesOf(build).displayName = std::move(text); }
};

template <>
struct ElementKind<VisuFaceBuild> : NamedKind<VisuFaceBuild> {
    static constexpr const char* kMechanicalId = "QOBOstVisuOutputFace::SetMechanicalID";
    static constexpr const char* kId = "QOBOstVisuOutputFace::SetID";
    static constexpr const char* kDisplayName = "QOBOstVisuOutputFace::SetDisplayName";
    static constexpr const char* kPoints = "QOBOstVisuOutputFace::SetPoints";
    static void points(const char* call, VisuFaceBuild& face, int count, const float* points) {
        // The new points are held in a local until the polygons have been checked, so a refusal
        // keeps the old vertices and indices consistent with each other.
        std::vector<float> given = checkedFloats(call, count, points, 3);
        for (const VisuPolygonBuild& polygon : face.polygons) {
            // Polygons index into the face's vertices. If one of them uses index 5, setting 5
            // points is refused and 6 are accepted.
            checkReach(call, polygon.values.indices, static_cast<std::size_t>(count), "face");
        }
        face.values.vertices = std::move(given);
    }
};

template <>
struct ElementKind<VisuEdgeBuild> : NamedKind<VisuEdgeBuild> {
    static constexpr const char* kMechanicalId = "QOBOstVisuOutputEdge::SetMechanicalID";
    static constexpr const char* kId = "QOBOstVisuOutputEdge::SetID";
    static constexpr const char* kDisplayName = "QOBOstVisuOutputEdge::SetDisplayName";
    static constexpr const char* kPoints = "QOBOstVisuOutputEdge::SetPoints";
    static void points(const char* call, VisuEdgeBuild& edge, int count, const float* points) {
        std::vector<float> given = checkedFloats(call, count, points, 3);
        // Indices set earlier must still fit. An edge without indices passes with any count, so
        // points can be set first and replaced freely until then.
        checkReach(call, edge.values.indices, static_cast<std::size_t>(count), "edge");
        edge.values.points = std::move(given);
    }
};

template <>
struct ElementKind<model::VisuPoints> : NamedKind<model::VisuPoints> {
    static constexpr const char* kMechanicalId = "QOBOstVisuOutputPoints::SetMechanicalID";
    static constexpr const char* kId = "QOBOstVisuOutputPoints::SetID";
    static constexpr const char* kDisplayName = "QOBOstVisuOutputPoints::SetDisplayName";
    static constexpr const char* kPoints = "QOBOstVisuOutputPoints::SetPoints";
    // Points elements count floats.
    static void points(const char* call, model::VisuPoints& group, int count, const float* points) {
        // A count of 7 is refused here, while 9 means 3 points. A count of -3 passes this test and
        // is refused by checkedFloats instead.
        if (count % 3 != 0) refuseVisu(call, std::to_string(count) + " floats are no whole number of points");
        // The group size is 1 because count is already in floats; 3 would read three times too
        // much.
        std::vector<float> given = checkedFloats(call, count, points, 1);
        // The reach is compared in points, hence the division, which the test above has made
        // exact.
        checkReach(call, group.indices, static_cast<std::size_t>(count / 3), "points element");
        group.points = std::move(given);
    }
};

}  // namespace

template <class Build>
bool VisuOutputElement<Build>::SetMechanicalID(const QOBOstWString& id) {
    // The static belongs to the template instance, so each element kind has its own Call under its
    // own name, made on the first use.
    static Call call(ElementKind<Build>::kMechanicalId);
    return changeVisu(call, *this, [&](Build& build) {
        // The text is converted inside the change, after the planned failure and the handle have
        // been dealt with.
        ElementKind<Build>::mechanicalId(build, wideToUtf8(id.ToWChar()));
        return true;
    });
}

template <class Build>
bool VisuOutputElement<Build>::SetID(const QOBOstWString& id) {
    static Call call(ElementKind<Build>::kId);
    return changeVisu(call, *this, [&](Build& build) {
        ElementKind<Build>::id(build, wideToUtf8(id.ToWChar()));
        return true;
    });
}

template <class Build>
bool VisuOutputElement<Build>::SetDisplayName(const QOBOstWString& name) {
    static Call call(ElementKind<Build>::kDisplayName);
    return changeVisu(call, *this, [&](Build& build) {
        ElementKind<Build>::displayName(build, wideToUtf8(name.ToWChar()));
        return true;
    });
}

template <class Build>
bool VisuOutputElement<Build>::SetPoints(int count, const float* points) {
    static Call call(ElementKind<Build>::kPoints);
    return changeVisu(call, *this, [&](Build& build) {
        // A refusal thrown from here passes through changeVisu, where the lock guard releases the
        // tree's lock. The unit of count depends on the kind: points for leaves, faces and edges,
        // floats for points elements.
        ElementKind<Build>::points(call.name, build, count, points);
        return true;
    });
}

// The member templates are defined in this source file, so other translation units rely on these
// instantiations. A new element kind needs a line here and an ElementKind specialization, because
// the primary template is declared without a body.
template class VisuOutputElement<VisuLeafBuild>;
template class VisuOutputElement<VisuFaceBuild>;
template class VisuOutputElement<VisuEdgeBuild>;
template class VisuOutputElement<model::VisuPoints>;

}  // namespace ostrel::quarn::detail

#pragma once
// The data behind the visualization output's handles: a tree whose every element keeps its
// place while the data lives, so a handle is a pointer into it; and the snapshot a writer's
// object keeps.
#include "ostrel/model/model_visu.h"
#include "ostrel/quarn/visu_output_data.h"

#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

namespace ostrel::quarn::detail {

struct VisuFaceBuild;
struct VisuLeafBuild;
struct VisuNodeBuild;

struct VisuPolygonBuild {
    model::VisuPolygon values;
    VisuFaceBuild* face = nullptr;
};

struct VisuFaceBuild {
    model::VisuFace values;  // its polygons are kept below
    std::deque<VisuPolygonBuild> polygons;
    VisuLeafBuild* leaf = nullptr;
};

struct VisuEdgeBuild {
    model::VisuEdge values;
    VisuLeafBuild* leaf = nullptr;
};

struct VisuLeafBuild {
    model::VisuLeaf values;  // its names and points; the lists are kept below
    std::deque<VisuFaceBuild> faces;
    std::deque<VisuEdgeBuild> edges;
    std::deque<model::VisuPoints> pointSets;
    std::deque<model::VisuText> texts;
    std::deque<model::EntityRef> linkedElements;
    VisuNodeBuild* node = nullptr;
};

struct VisuNodeBuild {
    model::VisuNode values;  // type, attributes and transform; leaf and children are kept below
    std::optional<VisuLeafBuild> leaf;
    std::list<VisuNodeBuild> children;
};

struct VisuOutputTree {
    mutable std::mutex lock;
    std::int32_t units = 4;
    std::list<VisuNodeBuild> scene;
    std::deque<model::VisuView> views;
    model::VisuAttributes loose;  // a free attributes object's own (QOBOstVisuOutputAttributes())
};

// Reaches the handles' state.
struct VisuOutputAccess {
    template <class Element>
    static const std::shared_ptr<VisuOutputTree>& tree(const VisuOutputHandle<Element>& handle) {
        return handle.m_tree;
    }
    template <class Element>
    static Element* element(const VisuOutputHandle<Element>& handle) {
        return handle.m_element;
    }
    static const std::shared_ptr<VisuOutputTree>& tree(const QOBOstVisuOutputData& data) { return data.m_tree; }
};

// What the data holds now, as a file holds it; taken under the data's lock.
std::shared_ptr<const model::VisuData> snapshotOf(const QOBOstVisuOutputData& data);

}  // namespace ostrel::quarn::detail

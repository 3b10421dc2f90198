#pragma once
// The materials the engine describes with kernel attributes on one block's entities: a
// material group (group type 7) named by its material-name attribute, one member entity per
// property. Sent as one mechanical data record of the block, or not at all.
#include "zqk_api/exc/misc.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ENTITY;
class ENTITY_LIST;

namespace zqk::ostrel::connect {

class MaterialImporter {
public:
    using Materials = std::vector<std::shared_ptr<ExcMiscMaterial>>;

    // Sends the block's materials; a null list or one without materials sends nothing.
    void import(const ENTITY_LIST* entities, std::uint64_t blockId);
    // Groups first, then the other entities; bodies stand for the groups that hold them.
    Materials processMaterials(const ENTITY_LIST& entities);
    // The entity's material, or null when it is no material source.
    std::shared_ptr<ExcMiscMaterial> processMaterial(const ENTITY* entity);

private:
    void processEntities(const ENTITY_LIST& entities, Materials& result);
    // Members first (nested collections likewise), then the collection itself. Members are
    // not owners, so collections can form a ring: one already on the walk is skipped.
    void processCollection(const ENTITY* collection, Materials& result);

    std::map<const ENTITY*, std::vector<const ENTITY*>> bodyGroups;
};

}  // namespace zqk::ostrel::connect

#pragma once
// The kernel entities part imports restored, by the result that carries them: an entity
// reference of a part result resolves to its own result's entities only, and to none once
// they are released.
#include <cstddef>
#include <cstdint>
#include <vector>

class ENTITY;
class ENTITY_LIST;

namespace ostrel::quarn::detail::part_entities {

// Registers a part import's restored entities, per body of the part its top-level entities;
// answers the key its result keeps.
std::uint64_t add(std::vector<std::vector<ENTITY*>> bodies);
// The result is gone: its key resolves no more; the entities stay until released.
void forgetResult(std::uint64_t key);
// The top-level entities restored for the body of the result's part; empty for an unknown
// key, a body it did not have or entities already released.
std::vector<ENTITY*> bodyEntities(std::uint64_t key, std::size_t body);
// The first of bodyEntities that is `wanted`, or null, without copying the list: resolving a
// reference asks for one entity, on many threads at once.
ENTITY* firstBodyEntity(std::uint64_t key, std::size_t body, bool (*wanted)(const ENTITY*));
// Deletes the listed entities that part imports restored, leaving others alone; answers how
// many were deleted.
std::size_t release(const ENTITY_LIST& entities);

}  // namespace ostrel::quarn::detail::part_entities

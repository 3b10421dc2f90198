#include "parent/restored_geometry.h"

#include "tesk/attrib_transvoy_id.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/modeller.h"
#include "tesk/topology.h"
#include "zqk_api/exc/block_geometry.h"

namespace parent {
namespace {

std::size_t colourAttributesOf(const ENTITY* entity) {
    std::size_t count = 0;
    for (const ATTRIB* attribute = entity->attrib(); attribute != nullptr; attribute = attribute->next())
        count += is_ATTRIB_RGB(attribute) || is_ATTRIB_COL(attribute) || is_ATTRIB_RENDER(attribute);
    return count;
}

void readNumbers(const ENTITY* entity, std::set<int>& numbers) {
    if (const ATTRIB_TRANSVOY_ID* number = ATTRIB_TRANSVOY_ID::find(entity)) numbers.insert(number->number());
}

// Keeps the calling thread's modeller running while the restored entities live.
class Modeller {
public:
    Modeller() : m_started(api_start_modeller(0).ok()) {}
    ~Modeller() {
        if (m_started) api_stop_modeller();
    }
    Modeller(const Modeller&) = delete;
    Modeller& operator=(const Modeller&) = delete;
    bool ok() const { return m_started; }

private:
    bool m_started;
};

}  // namespace

RestoredGeometry restoreGeometry(const zqk::ExcBlockGeometry& geometry) {
    RestoredGeometry restored;
    Modeller modeller;
    kernel_file_header header;
    ENTITY_LIST entities;
    if (!modeller.ok() || !geometry.getFileHeader(header) || !geometry.getGeometry(entities)) return restored;
    restored.restored = true;
    restored.saveVersion = header.save_major;
    for (ENTITY* entity : entities) {
        if (!is_BODY(entity)) continue;
        ++restored.bodies;
        restored.colourAttributes += colourAttributesOf(entity);
        readNumbers(entity, restored.exchangeNumbers);
        ENTITY_LIST parts;
        api_get_entities(entity, parts, TESK_TOPOLOGY_FACE | TESK_TOPOLOGY_EDGE | TESK_TOPOLOGY_VERTEX);
        for (ENTITY* part : parts) {
            readNumbers(part, restored.exchangeNumbers);
            if (!is_FACE(part)) continue;
            ++restored.faces;
            restored.colourAttributes += colourAttributesOf(part);
        }
    }
    api_del_entity_list(entities);
    return restored;
}

}  // namespace parent

/*
 * Restores kernel data into live entities, from a block geometry or from raw bytes, and condenses
 * them into a plain record of counts, attribute texts, exchange numbers and vertex positions. Both
 * entry points start a modeller, read the file header, restore the entity list and pass it to
 * describeList, which deletes the entities once they are described. If any step before that fails,
 * the record is returned in its default state.
 */
#include "parent/restored_geometry.h"

#include <sstream>

#include "core/frame/encoding.h"
#include "tesk/attrib_transvoy_id.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/modeller.h"
#include "tesk/topology.h"
#include "zqk_api/exc/block_geometry.h"

namespace parent {
namespace {

// An attribute adds at most one, because the three tests are joined into a single bool.
std::size_t colourAttributesOf(const ENTITY* entity) {
    std::size_t count = 0;
    for (const ATTRIB* attribute = entity->attrib(); attribute != nullptr; attribute = attribute->next())
        count += is_ATTRIB_RGB(attribute) || is_ATTRIB_COL(attribute) || is_ATTRIB_RENDER(attribute);
    return count;
}

// The set keeps a number found on several entities once; an entity without a number adds nothing.
void readNumbers(const ENTITY* entity, std::set<int>& numbers) {
    if (const ATTRIB_TRANSVOY_ID* number = ATTRIB_TRANSVOY_ID::find(entity)) numbers.insert(number->number());
}

// An attribute's kind and value as one text; empty for an exchange number.
std::string attributeText(const ATTRIB* attribute) {
    std::ostringstream text;
    // 17 significant digits are enough to tell any two different doubles apart, so a changed value
    // shows in the text.
    text.precision(17);
    text << attribute->type_name();
    if (const auto* rgb = dynamic_cast<const ATTRIB_RGB*>(attribute)) {
        text << " " << rgb->color().red() << "," << rgb->color().green() << "," << rgb->color().blue();
    } else if (const auto* palette = dynamic_cast<const ATTRIB_COL*>(attribute)) {
        text << " " << palette->colour();
    } else if (const auto* render = dynamic_cast<const ATTRIB_RENDER*>(attribute)) {
        text << " " << render->transparency();
    } else if (const auto* integer = dynamic_cast<const ATTRIB_GEN_INTEGER*>(attribute)) {
        text << " " << integer->name() << "=" << integer->value();
    } else if (const auto* real = dynamic_cast<const ATTRIB_GEN_REAL*>(attribute)) {
        text << " " << real->name() << "=" << real->value();
    } else if (const auto* narrow = dynamic_cast<const ATTRIB_GEN_STRING*>(attribute)) {
        text << " " << narrow->name() << "=" << narrow->value();
    } else if (const auto* wide = dynamic_cast<const ATTRIB_GEN_WSTRING*>(attribute)) {
        text << " " << wide->name() << "=" << mp::wideToAnsi(wide->value());
    } else if (dynamic_cast<const ATTRIB_TRANSVOY_ID*>(attribute) != nullptr) {
        // Numbers are gathered separately by readNumbers, and readAttributes drops the empty text.
        return {};
    }
    return text.str();
}

void readAttributes(const ENTITY* entity, std::vector<std::string>& texts) {
    for (const ATTRIB* attribute = entity->attrib(); attribute != nullptr; attribute = attribute->next())
        if (std::string text = attributeText(attribute); !text.empty()) texts.push_back(std::move(text));
}

// An entity that is no body gets its kind and attributes alone. For a body, the attributes of its
// faces follow its own in the same list; those of edges and vertices are not read.
RestoredEntity describeEntity(const ENTITY* entity) {
    RestoredEntity described;
    described.kind = entity->type_name();
    readAttributes(entity, described.attributes);
    if (!is_BODY(entity)) return described;
    const auto* body = static_cast<const BODY*>(entity);
    described.faces = body->faces().size();
    described.edges = body->edges().size();
    described.vertices = body->vertices().size();
    for (const FACE* face : body->faces()) readAttributes(face, described.attributes);
    for (const VERTEX* vertex : body->vertices()) {
        QOBposition position = vertex->position();
        // The body's transform is applied where there is one, so the recorded position is the
        // placed one: a vertex at x = 1 in a body moved by 5 along x is stored with x = 6.
        if (body->transform()) position = position * body->transform()->transform();
        described.placedVertices.push_back({position.x(), position.y(), position.z()});
    }
    return described;
}

// Empties the kernel side: the entities are deleted at the end, so the caller must not use them
// afterwards. Every entity is described, but the totals count bodies alone.
void describeList(ENTITY_LIST& entities, RestoredGeometry& restored) {
    restored.restored = true;
    for (ENTITY* entity : entities) {
        restored.entities.push_back(describeEntity(entity));
        if (!is_BODY(entity)) continue;
        ++restored.bodies;
        restored.colourAttributes += colourAttributesOf(entity);
        readNumbers(entity, restored.exchangeNumbers);
        ENTITY_LIST parts;
        // Faces, edges and vertices can each bring an exchange number, while only faces add to the
        // face and colour totals.
        api_get_entities(entity, parts, TESK_TOPOLOGY_FACE | TESK_TOPOLOGY_EDGE | TESK_TOPOLOGY_VERTEX);
        for (ENTITY* part : parts) {
            readNumbers(part, restored.exchangeNumbers);
            if (!is_FACE(part)) continue;
            ++restored.faces;
            restored.colourAttributes += colourAttributesOf(part);
        }
    }
    api_del_entity_list(entities);
}

// Keeps the calling thread's modeller running while the restored entities live.
class Modeller {
public:
    // A failed start is remembered, so that the destructor does not stop a modeller that never
    // ran.
    Modeller() : m_started(api_start_modeller(0).ok()) {}
    ~Modeller() {
        if (m_started) api_stop_modeller();
    }
    // A copy would stop the modeller a second time for a single start.
    Modeller(const Modeller&) = delete;
    Modeller& operator=(const Modeller&) = delete;
    bool ok() const { return m_started; }

private:
    bool m_started;
};

}  // namespace

RestoredGeometry restoreGeometry(const zqk::ExcBlockGeometry& geometry) {
    RestoredGeometry restored;
    // Declared before the entity list, so it is destroyed after it and the modeller still runs
    // while the list exists.
    Modeller modeller;
    kernel_file_header header;
    ENTITY_LIST entities;
    // The order counts: nothing is read without a running modeller, and nothing is restored
    // without a readable header.
    if (!modeller.ok() || !geometry.getFileHeader(header) || !geometry.getGeometry(entities)) return restored;
    restored.saveVersion = header.save_major;
    describeList(entities, restored);
    return restored;
}

RestoredGeometry restoreGeometry(const std::vector<unsigned char>& kernelData) {
    RestoredGeometry restored;
    Modeller modeller;
    kernel_file_header header;
    ENTITY_LIST entities;
    // The same order of checks as for a block geometry, on the raw bytes.
    if (!modeller.ok() || !api_get_file_header(kernelData.data(), kernelData.size(), header).ok() ||
        !api_restore_entity_list_from_buffer(kernelData.data(), kernelData.size(), entities).ok())
        return restored;
    restored.saveVersion = header.save_major;
    describeList(entities, restored);
    return restored;
}

}  // namespace parent

/*
 * Defines the JSON reading and writing of the product structure records and looks up a block by
 * its id.
 */
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/json_fields_text.h"

namespace zqk {

ZQK_EXC_DEFINE_RECORD(ExcBlockReference)
ZQK_EXC_DEFINE_RECORD(ExcBlock)
ZQK_EXC_DEFINE_OBJECT(ExcProductStructure)

std::shared_ptr<ExcBlock> ExcProductStructure::getBlockById(std::uint64_t id) const {
    // A linear search that skips null entries; if two blocks share an id, the first one wins.
    for (const auto& block : m_blocks) {
        if (block && block->id() == id) return block;
    }
    return nullptr;
}

}  // namespace zqk

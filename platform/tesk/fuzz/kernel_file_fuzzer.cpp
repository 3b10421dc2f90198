// Fuzz target of the kernel-file reader. The first input byte chooses the mode: odd values
// reseal the check sum of the rest, so that the fuzzer reaches the record parser; even values
// hand the bytes over as they are. Whatever is restored is walked (attributes of attributes
// too), saved and deleted again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tesk/kernel_file.h"
#include "tesk/modeller.h"
#include "tesk/topology.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = api_start_modeller(0).ok();
    if (!started || size == 0) {
        return 0;
    }
    std::vector<unsigned char> bytes(data + 1, data + size);
    if ((data[0] & 1) != 0 && bytes.size() >= 4) {
        const std::uint32_t crc = tesk::crc32(bytes.data(), bytes.size() - 4);
        for (int k = 0; k < 4; ++k) {
            bytes[bytes.size() - 4 + static_cast<std::size_t>(k)] = static_cast<unsigned char>(crc >> (8 * k));
        }
    }
    kernel_file_header header;
    api_get_file_header(bytes.data(), bytes.size(), header);
    ENTITY_LIST list;
    if (api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), list).ok()) {
        for (ENTITY* entity : list) {
            ENTITY_LIST sub;
            api_get_entities(entity, sub, TESK_TOPOLOGY_FACE | TESK_TOPOLOGY_EDGE | TESK_TOPOLOGY_VERTEX);
            std::size_t chain = 0;
            for (ATTRIB* a = entity->attrib(); a && chain < sub.count() + 1000000u; a = a->next()) {
                chain += a->type_name()[0] != 0;
                // Attributes of attributes, one level down, and the kind at each level.
                for (ATTRIB* inner = a->attrib(); inner; inner = inner->next()) {
                    chain += inner->identity(0) != inner->identity(1);
                }
            }
        }
        std::vector<unsigned char> again;
        api_save_entity_list_to_buffer(list, again);
        api_del_entity_list(list);
    }
    return 0;
}

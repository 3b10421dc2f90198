#pragma once
// Kernel files: save and restore of entity lists in the kernel's byte format.
//
// Stands in for the kernel's file layer. A file carries the save version in force on the
// saving thread (set_save_file_version) and the thread's file information; the layout is
// described in platform/tesk/README.md. Reading checks every size and link against the bytes
// at hand and a CRC-32 over the whole file: a truncated, corrupt or foreign file gives a failed
// outcome and leaves the list and the kernel as they were (nothing half-restored).
// Records for tests: tesk::testing::callCount of each call, failures on demand.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "tesk/entity.h"
#include "tesk/geometry.h"

// What the head of a kernel file says.
struct kernel_file_header {
    int save_major = 0;  // the save version the file was written in
    int save_minor = 0;
    int writer_major = 0;  // the kernel that wrote it
    int writer_minor = 0;
    double units = 1.0;
    std::string product_id;
    int entity_count = 0;  // records in the file
    int root_count = 0;    // entities the restored list receives
};

namespace tesk {
// How deep attributes may sit on attributes in a kernel file (an entity's own attribute is
// depth 1). Losing an entity recurses once per depth, so deeper files are refused.
inline constexpr int max_attribute_depth = 32;
}  // namespace tesk

// Saves the listed entities with everything they own and refer to. An entry owned by another
// entity (a face) is saved through its outermost owner (its body), and the restored list
// holds that owner. Entities that listed ones refer to without owning (collection members)
// are saved as further top-level entries. Text mode (text_mode != 0) is not supported.
// Fails, writing nothing, for a lost entity or a kind that cannot be saved.
outcome api_save_entity_list(FILE* file, int text_mode, const ENTITY_LIST& list);
// Restores a file from the current position to its end, appending its top-level entities to
// `list` in saved order.
outcome api_restore_entity_list(FILE* file, int text_mode, ENTITY_LIST& list);

// The same in memory, for buffers shared with other processes.
outcome api_save_entity_list_to_buffer(const ENTITY_LIST& list, std::vector<unsigned char>& buffer);
outcome api_restore_entity_list_from_buffer(const void* data, std::size_t size, ENTITY_LIST& list);

// Reads the head of a kernel file (checked as far as it goes) without restoring entities.
outcome api_get_file_header(const void* data, std::size_t size, kernel_file_header& header);
outcome api_get_file_header(FILE* file, kernel_file_header& header);

namespace tesk {

// Writes one record's fields, for ENTITY::save_data.
class record_writer {
public:
    void put_u8(std::uint8_t value);
    void put_i32(std::int32_t value);
    void put_u32(std::uint32_t value);
    void put_u64(std::uint64_t value);
    void put_f64(double value);
    void put_string(const std::string& text);
    void put_wstring(const std::wstring& text);
    void put_position(const QOBposition& p);
    void put_vector(const QOBvector& v);
    void put_transf(const QOBtransf& t);
    // A link to another entity of the same file (null allowed).
    void put_ref(const ENTITY* entity);

private:
    friend class kernel_file_writer;
    std::vector<unsigned char>* m_bytes = nullptr;
    const std::unordered_map<const ENTITY*, std::uint32_t>* m_indexes = nullptr;
};

// Reads one record's fields, for ENTITY::restore_data. Every getter raises tesk_exception
// (tesk::file_truncated or tesk::file_corrupt) instead of reading past the record.
class record_reader {
public:
    std::uint8_t get_u8();
    std::int32_t get_i32();
    std::uint32_t get_u32();
    std::uint64_t get_u64();
    double get_f64();
    std::string get_string();
    std::wstring get_wstring();
    QOBposition get_position();
    QOBvector get_vector();
    QOBtransf get_transf();
    // A count of items of at least `item_size` bytes each that must fit in what is left.
    std::uint32_t get_count(std::size_t item_size);
    // A link to another entity of the file, or null.
    ENTITY* get_ref();
    template <class T>
    T* get_ref_as() {
        ENTITY* entity = get_ref();
        if (entity && !dynamic_cast<T*>(entity)) {
            corrupt("link to an entity of the wrong kind");
        }
        return static_cast<T*>(entity);
    }
    // A link to an entity that `owner` owns: each entity has at most one owner and an owned
    // entity is never a top-level entry. Null allowed.
    template <class T>
    T* get_owned_as(ENTITY* owner) {
        ENTITY* entity = claim(owner);
        if (entity && !dynamic_cast<T*>(entity)) {
            corrupt("owned entity of the wrong kind");
        }
        return static_cast<T*>(entity);
    }
    [[noreturn]] void corrupt(const char* what) const;

private:
    friend class kernel_file_reader;
    ENTITY* claim(ENTITY* owner);
    const unsigned char* take(std::size_t n);

    const unsigned char* m_at = nullptr;
    const unsigned char* m_end = nullptr;
    const std::vector<ENTITY*>* m_entities = nullptr;
    std::vector<unsigned char>* m_claimed = nullptr;
};

// CRC-32 (the common reflected polynomial 0xEDB88320) over `size` bytes.
std::uint32_t crc32(const void* data, std::size_t size);

}  // namespace tesk

/*
 * Saves a list of entities as one little-endian byte stream and builds them again from it. The
 * writer widens the list to what its entities own and refer to, numbers the records from 1, then
 * puts out head, kind names, top-level entries, records, end mark and check sum. The reader checks
 * the head first, makes the entities empty, then fills in fields and links, checks ownership and
 * hands over the top-level ones. The put and get calls of a kind must match in order and width,
 * since fields carry no tags. The api functions at the end turn tesk_exception into an outcome.
 */
#include "tesk/kernel_file.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "tesk/attrib_transvoy_id.h"
#include "tesk/attributes.h"
#include "tesk/modeller.h"
#include "tesk/topology.h"

namespace tesk {
namespace {

constexpr unsigned char kMagic[8] = {'T', 'E', 'S', 'K', 'K', 'V', 'B', 0x1A};
constexpr std::uint32_t kEndMark = 0x444E4521;  // "!END" little-endian
// The largest file this kernel reads; a header claiming more is refused before allocating.
constexpr std::size_t kMaxFileSize = std::size_t(1) << 31;

// Kinds may be registered and looked up from several threads, so both go through the mutex. The
// transparent std::less<> lets a lookup compare a string_view without building a std::string.
struct KindRegistry {
    std::mutex mutex;
    std::map<std::string, entity_factory, std::less<>> kinds;
};

template <class T>
ENTITY* make() {
    return new T();
}

KindRegistry& kindRegistry() {
    // Allocated once and not destroyed, so a lookup made during static destruction still finds a
    // live map and mutex.
    static KindRegistry* registry = [] {
        auto* r = new KindRegistry();
        r->kinds = {
            {"BODY", &make<BODY>},
            {"FACE", &make<FACE>},
            {"EDGE", &make<EDGE>},
            {"VERTEX", &make<VERTEX>},
            {"TRANSFORM", &make<TRANSFORM>},
            {"QOBGROUP", &make<QOBGROUP>},
            {"QOBCOLLECTION", &make<QOBCOLLECTION>},
            {"ATTRIB_RGB", &make<ATTRIB_RGB>},
            {"ATTRIB_COL", &make<ATTRIB_COL>},
            {"ATTRIB_RENDER", &make<ATTRIB_RENDER>},
            {"ATTRIB_GEN_INTEGER", &make<ATTRIB_GEN_INTEGER>},
            {"ATTRIB_GEN_REAL", &make<ATTRIB_GEN_REAL>},
            {"ATTRIB_GEN_STRING", &make<ATTRIB_GEN_STRING>},
            {"ATTRIB_GEN_WSTRING", &make<ATTRIB_GEN_WSTRING>},
            {"ATTRIB_TRANSVOY_ID", &make<ATTRIB_TRANSVOY_ID>},
        };
        return r;
    }();
    return *registry;
}

// Low byte first whatever the byte order of the machine: value 0x0102 with size 2 appends 02 01.
void putRaw(std::vector<unsigned char>& bytes, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// 1 for an entity's own attribute, one more for each attribute it sits on; counting stops
// past max_attribute_depth, so a long chain of owners costs little.
int attributeDepth(const ENTITY* attribute) {
    int depth = 1;
    // The result tops out at max_attribute_depth + 1, which is enough for callers that test
    // whether the depth is greater than the limit.
    for (const ENTITY* owner = attribute->owner(); is_ATTRIB(owner) && depth <= max_attribute_depth;
         owner = owner->owner()) {
        ++depth;
    }
    return depth;
}

// The caller must have checked that size bytes are there. Bytes are widened to 64 bits before the
// shift, because shifting an int by 32 or more is undefined.
std::uint64_t getRaw(const unsigned char* at, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i) {
        value |= std::uint64_t(at[i]) << (8 * i);
    }
    return value;
}

}  // namespace

bool register_entity_kind(const char* type_name, entity_factory factory) {
    if (!type_name || !*type_name || !factory) {
        return false;
    }
    auto& reg = kindRegistry();
    std::lock_guard lock(reg.mutex);
    // emplace leaves an existing entry alone, so registering a name a second time returns false
    // and keeps the first factory, built-in kinds included.
    return reg.kinds.emplace(type_name, factory).second;
}

entity_factory find_entity_kind(const char* type_name) {
    if (!type_name) {
        return nullptr;
    }
    auto& reg = kindRegistry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.kinds.find(std::string_view(type_name));
    return it == reg.kinds.end() ? nullptr : it->second;
}

// The common reflected CRC-32, worked a byte at a time through a table. Empty input gives 0, and
// the text "123456789" gives 0xCBF43926.
std::uint32_t crc32(const void* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        // An entry holds the result of eight single-bit steps on its index. Index 128 is shifted
        // down to 1 in seven steps, and the eighth turns it into 0xEDB88320.
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// ---- record_writer ---------------------------------------------------------------------

void record_writer::put_u8(std::uint8_t v) { putRaw(*m_bytes, v, 1); }
// Negative numbers go out in two's complement, so -1 becomes four 0xFF bytes; get_i32 casts back
// the same way.
void record_writer::put_i32(std::int32_t v) { putRaw(*m_bytes, static_cast<std::uint32_t>(v), 4); }
void record_writer::put_u32(std::uint32_t v) { putRaw(*m_bytes, v, 4); }
void record_writer::put_u64(std::uint64_t v) { putRaw(*m_bytes, v, 8); }
// Copies the bit pattern, so a finite value comes back exactly, with no rounding through text.
void record_writer::put_f64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putRaw(*m_bytes, bits, 8);
}
// A byte count and then the bytes, without a terminator: "ab" becomes 02 00 00 00 61 62. Zero
// bytes inside the text survive.
void record_writer::put_string(const std::string& text) {
    put_u32(static_cast<std::uint32_t>(text.size()));
    m_bytes->insert(m_bytes->end(), text.begin(), text.end());
}
// The count is in characters, not bytes. Each one takes four bytes, which is why get_wstring
// checks the count with an item size of 4.
void record_writer::put_wstring(const std::wstring& text) {
    put_u32(static_cast<std::uint32_t>(text.size()));
    for (wchar_t c : text) {
        put_u32(static_cast<std::uint32_t>(c));
    }
}
void record_writer::put_position(const QOBposition& p) {
    for (int i = 0; i < 3; ++i) put_f64(p.coordinate(i));
}
void record_writer::put_vector(const QOBvector& v) {
    for (int i = 0; i < 3; ++i) put_f64(v.component(i));
}
// Thirteen doubles, 104 bytes: three matrix rows, the translation, then the scaling. get_transf
// reads them in this order.
void record_writer::put_transf(const QOBtransf& t) {
    for (int r = 0; r < 3; ++r) put_vector(t.affine().row(r));
    put_vector(t.translation());
    put_f64(t.scaling());
}
// Links are stored as record numbers counted from 1, which leaves 0 free to mean null.
void record_writer::put_ref(const ENTITY* entity) {
    if (!entity) {
        put_u32(0);
        return;
    }
    auto it = m_indexes->find(entity);
    // Every linked entity is in the file's closure; a missing one is a kernel fault.
    if (it == m_indexes->end()) {
        raise(bad_argument, "link to an entity outside the saved set");
    }
    put_u32(it->second);
}

// ---- record_reader ---------------------------------------------------------------------

const unsigned char* record_reader::take(std::size_t n) {
    // Compares sizes rather than forming m_at + n, which could point beyond the buffer for a large
    // n. The get functions take their bytes through here, so this is their bounds check.
    if (static_cast<std::size_t>(m_end - m_at) < n) {
        raise(file_truncated, "record ends early");
    }
    const unsigned char* at = m_at;
    m_at += n;
    return at;
}

// Callers count on this not returning: get_ref, for one, would go on to index past the table.
void record_reader::corrupt(const char* what) const { raise(file_corrupt, what); }

std::uint8_t record_reader::get_u8() { return static_cast<std::uint8_t>(getRaw(take(1), 1)); }
std::int32_t record_reader::get_i32() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(getRaw(take(4), 4)));
}
std::uint32_t record_reader::get_u32() { return static_cast<std::uint32_t>(getRaw(take(4), 4)); }
std::uint64_t record_reader::get_u64() { return getRaw(take(8), 8); }
double record_reader::get_f64() {
    const std::uint64_t bits = getRaw(take(8), 8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    // NaN and infinity are refused here, so the positions, vectors and transforms built on this
    // hold finite numbers.
    if (!std::isfinite(v)) {
        corrupt("number is not finite");
    }
    return v;
}
// Reads a count and checks that so many items could still fit, before a caller reserves memory for
// them. item_size is the least an item takes: with 20 bytes left and size 4, a count of 5 passes
// and 6 raises. Dividing avoids the overflow that n * item_size could bring, and size 0 skips the
// check.
std::uint32_t record_reader::get_count(std::size_t item_size) {
    const std::uint32_t n = get_u32();
    if (item_size != 0 && n > static_cast<std::size_t>(m_end - m_at) / item_size) {
        raise(file_truncated, "count larger than the record");
    }
    return n;
}
std::string record_reader::get_string() {
    const std::uint32_t n = get_count(1);
    const unsigned char* at = take(n);
    return std::string(reinterpret_cast<const char*>(at), n);
}
std::wstring record_reader::get_wstring() {
    const std::uint32_t n = get_count(4);
    std::wstring text;
    text.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t c = get_u32();
        // Values above 0x10FFFF and the surrogates 0xD800 to 0xDFFF are not Unicode characters.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            corrupt("wide text holds no character");
        }
        text.push_back(static_cast<wchar_t>(c));
    }
    return text;
}
QOBposition record_reader::get_position() {
    // x and y are read into locals first because C++ does not fix the order in which arguments are
    // evaluated; with three reads inside the call, coordinates could be swapped.
    const double x = get_f64();
    const double y = get_f64();
    return QOBposition(x, y, get_f64());
}
QOBvector record_reader::get_vector() {
    const double x = get_f64();
    const double y = get_f64();
    return QOBvector(x, y, get_f64());
}
QOBtransf record_reader::get_transf() {
    // Named locals fix the order of the reads here too, matching put_transf.
    const QOBvector r0 = get_vector();
    const QOBvector r1 = get_vector();
    const QOBvector r2 = get_vector();
    const QOBvector t = get_vector();
    const double s = get_f64();
    if (s == 0.0) {
        corrupt("transform with scaling 0");
    }
    return restore_transf(QOBmatrix(r0, r1, r2), t, s);
}
// Resolves a plain link, which several records may share, so m_claimed is left alone. The target
// exists but may not have its fields yet; restore_data may keep the pointer but must not rely on
// what it points to.
ENTITY* record_reader::get_ref() {
    const std::uint32_t index = get_u32();
    if (index == 0) {
        return nullptr;
    }
    if (index > m_entities->size()) {
        corrupt("link to a record that does not exist");
    }
    return (*m_entities)[index - 1];
}
// Resolves an owning link. In contrast to get_ref it marks the target, so a record can be taken by
// one owner at most. Record 5 named as a child by two parents passes the first time, turning its
// state from 0 to 1, and raises the second time.
ENTITY* record_reader::claim(ENTITY* owner) {
    const std::uint32_t index = get_u32();
    if (index == 0) {
        return nullptr;
    }
    if (index > m_entities->size()) {
        corrupt("link to a record that does not exist");
    }
    unsigned char& state = (*m_claimed)[index - 1];
    if (state != 0) {
        corrupt("entity owned twice or owned while top-level");
    }
    ENTITY* child = (*m_entities)[index - 1];
    // Catches the shortest ring at once; longer ones show up in checkOwnersReachRoots when the
    // records have been read.
    if (child == owner) {
        corrupt("entity owns itself");
    }
    state = 1;
    child->m_owner = owner;
    return child;
}

// ---- writer ----------------------------------------------------------------------------

class kernel_file_writer {
public:
    // Serialises the list; raises tesk_exception for entities that cannot be saved.
    static void write(const ENTITY_LIST& list, std::vector<unsigned char>& bytes) {
        // Doubles as the queue of the search below: entities join at the end while earlier ones
        // are still being looked at.
        std::vector<ENTITY*> order;  // records in file order
        std::unordered_map<const ENTITY*, std::uint32_t> indexes;
        std::vector<ENTITY*> roots;
        // Gives an entity the next record number, from 1, on first sight and returns true. A
        // repeated entity keeps its number and returns false.
        auto addRecord = [&](ENTITY* e) {
            if (indexes.emplace(e, static_cast<std::uint32_t>(order.size() + 1)).second) {
                order.push_back(e);
                return true;
            }
            return false;
        };
        // What gets saved is the whole tree above the entity. Listing a face and the body that
        // owns it gives one top-level entry, the body.
        auto addRoot = [&](ENTITY* e) {
            ENTITY* top = e->top_owner();
            if (addRecord(top)) {
                roots.push_back(top);
            }
        };
        for (ENTITY* e : list) {
            // Must come before addRoot, which calls into the entity.
            if (!is_alive(e)) {
                raise(entity_deleted, "a listed entity was deleted");
            }
            addRoot(e);
        }
        // Breadth-first over what the records own and refer to; new roots join the end.
        for (std::size_t i = 0; i < order.size(); ++i) {
            ENTITY* e = order[i];
            // A kind without a factory could be written but not made again on reading, so it is
            // refused before output starts.
            if (!find_entity_kind(e->type_name())) {
                raise(bad_argument, std::string("entities of kind ") + e->type_name() + " cannot be saved");
            }
            // readBody applies the same limit, so a chain too deep to be read back is stopped
            // here.
            if (is_ATTRIB(e) && attributeDepth(e) > max_attribute_depth) {
                raise(bad_argument, "attributes nested deeper than a kernel file holds");
            }
            std::vector<ENTITY*> owned;
            e->owned_entities(owned);
            for (ENTITY* child : owned) {
                // Owned entities become records but not top-level entries; the reader refuses a
                // record that is both.
                if (child) addRecord(child);
            }
            std::vector<ENTITY*> referenced;
            e->referenced_entities(referenced);
            for (ENTITY* target : referenced) {
                if (!target) continue;
                if (!is_alive(target)) {
                    raise(entity_deleted, "a linked entity was deleted");
                }
                // A link out of the set brings in the target's whole tree as a new top-level
                // entry. If the target's top owner is already recorded nothing is added here, and
                // the target gets its record when the search reaches its owner.
                if (!indexes.count(target)) addRoot(target);
            }
        }

        const FileInfo& info = detail::threadFileInfo();
        bytes.clear();
        bytes.reserve(4096);
        for (unsigned char c : kMagic) bytes.push_back(c);
        // Four 16-bit versions follow the signature, making 16 bytes before the first variable
        // field. readHeader takes them in this order.
        putRaw(bytes, static_cast<std::uint16_t>(get_save_file_major_version()), 2);
        putRaw(bytes, static_cast<std::uint16_t>(get_save_file_minor_version()), 2);
        putRaw(bytes, static_cast<std::uint16_t>(kernel_major_version), 2);
        putRaw(bytes, static_cast<std::uint16_t>(kernel_minor_version), 2);
        record_writer out;
        out.m_bytes = &bytes;
        out.m_indexes = &indexes;
        out.put_f64(info.units());
        out.put_string(info.product_id());

        // A kind name is stored once and records refer to it by position from 0. A body with two
        // faces gives the table BODY, FACE and the kinds 0, 1, 1.
        std::map<std::string, std::uint32_t> names;
        std::vector<std::string> nameTable;
        for (ENTITY* e : order) {
            if (names.emplace(e->type_name(), static_cast<std::uint32_t>(nameTable.size())).second) {
                nameTable.push_back(e->type_name());
            }
        }
        out.put_u32(static_cast<std::uint32_t>(nameTable.size()));
        for (const auto& name : nameTable) out.put_string(name);
        out.put_u32(static_cast<std::uint32_t>(order.size()));
        out.put_u32(static_cast<std::uint32_t>(roots.size()));
        for (ENTITY* root : roots) out.put_ref(root);

        for (ENTITY* e : order) {
            out.put_u32(names.at(e->type_name()));
            // Kept as an offset, not a pointer, because the vector may move while the payload is
            // appended.
            const std::size_t lengthAt = bytes.size();
            out.put_u32(0);  // payload length, filled in below
            const std::size_t payloadAt = bytes.size();
            std::uint32_t attribs = 0;
            // The attributes form a linked chain and the count has to precede them, so the chain
            // is walked twice.
            for (ATTRIB* a = e->attrib(); a; a = a->next()) ++attribs;
            out.put_u32(attribs);
            for (ATTRIB* a = e->attrib(); a; a = a->next()) out.put_ref(a);
            e->save_data(out);
            // The length leaves out its own four bytes. An entity with no attributes and no fields
            // has length 4, just the attribute count.
            const std::uint64_t length = bytes.size() - payloadAt;
            for (int k = 0; k < 4; ++k) bytes[lengthAt + k] = static_cast<unsigned char>(length >> (8 * k));
        }
        out.put_u32(kEndMark);
        // Covers everything so far, signature and end mark included, so the sum itself is the last
        // four bytes and stays out of the calculation.
        const std::uint32_t crc = crc32(bytes.data(), bytes.size());
        out.put_u32(crc);
    }
};

// ---- reader ----------------------------------------------------------------------------

class kernel_file_reader {
public:
    // The bytes are borrowed, not copied, and must outlive the reader.
    kernel_file_reader(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}

    // Entities still held here belong to a read that did not finish. readBody empties the vector
    // on success, so this covers the ways out by exception.
    ~kernel_file_reader() {
        for (ENTITY* e : m_entities) {
            ENTITY::discard(e);
        }
    }

    // Checks the head; fills the header. Raises tesk_exception.
    void readHeader(kernel_file_header& header, bool checkSum) {
        // The size test comes first so that memcmp is not reached with too few bytes, or with the
        // null pointer that callers may pass with size 0.
        if (m_size < sizeof kMagic || std::memcmp(m_data, kMagic, sizeof kMagic) != 0) {
            raise(file_bad_header, m_size < sizeof kMagic ? "too short" : "no kernel file signature");
        }
        if (m_size > kMaxFileSize) {
            raise(file_corrupt, "larger than a kernel file can be");
        }
        m_in.m_at = m_data + sizeof kMagic;
        m_in.m_end = m_data + m_size;
        m_in.m_entities = &m_entities;
        m_in.m_claimed = &m_claimed;
        header.save_major = static_cast<int>(getRaw(m_in.take(2), 2));
        header.save_minor = static_cast<int>(getRaw(m_in.take(2), 2));
        header.writer_major = static_cast<int>(getRaw(m_in.take(2), 2));
        header.writer_minor = static_cast<int>(getRaw(m_in.take(2), 2));
        // Comes before the check sum, so a file of a version outside the range is reported as such
        // whatever the rest of it holds.
        if (header.save_major < oldest_save_version || header.save_major > kernel_major_version ||
            header.save_minor != 0) {
            raise(file_bad_version, "version " + std::to_string(header.save_major) + "." +
                                        std::to_string(header.save_minor) + " (this kernel reads " +
                                        std::to_string(oldest_save_version) + " to " +
                                        std::to_string(kernel_major_version) + ")");
        }
        if (checkSum) {
            // 24 bytes: signature 8, versions 8, end mark 4, check sum 4. This also keeps the
            // m_size - 4 below from wrapping round.
            if (m_size < sizeof kMagic + 8 + 8) {
                raise(file_truncated, "no room for the check sum");
            }
            const std::uint32_t stored = static_cast<std::uint32_t>(getRaw(m_data + m_size - 4, 4));
            if (crc32(m_data, m_size - 4) != stored) {
                raise(file_corrupt, "check sum does not match (truncated or changed)");
            }
            // Takes the sum out of the readable range, so that readBody can ask for the end mark
            // to be the last thing in it.
            m_in.m_end = m_data + m_size - 4;
        }
        header.units = m_in.get_f64();
        if (!(header.units > 0.0)) {
            m_in.corrupt("units not above 0");
        }
        header.product_id = m_in.get_string();
        // A string takes at least the four bytes of its length, hence item size 4.
        const std::uint32_t nameCount = m_in.get_count(4);
        for (std::uint32_t i = 0; i < nameCount; ++i) {
            std::string name = m_in.get_string();
            entity_factory make = find_entity_kind(name.c_str());
            if (!make) {
                raise(file_corrupt, "unknown entity kind " + name.substr(0, 64));
            }
            // Kept in table order, so a record's kind number is a direct index into this vector.
            m_factories.push_back(make);
        }
        // Each record takes at least 12 bytes (kind, length, attribute count).
        m_recordCount = m_in.get_count(12);
        m_rootCount = m_in.get_count(4);
        if (m_rootCount > m_recordCount) {
            m_in.corrupt("more top-level entries than records");
        }
        // A file of at most 2^31 bytes with 12 or more per record holds under 179 million records,
        // so the casts to int cannot overflow.
        header.entity_count = static_cast<int>(m_recordCount);
        header.root_count = static_cast<int>(m_rootCount);
    }

    // Reads every record; on success hands the top-level entities to `list`.
    void readBody(ENTITY_LIST& list) {
        std::vector<std::uint32_t> rootIndexes(m_rootCount);
        for (auto& index : rootIndexes) {
            index = m_in.get_u32();
            if (index == 0 || index > m_recordCount) {
                m_in.corrupt("top-level entry names no record");
            }
        }
        // Pass 1: the kinds, so every record can be made before links are read.
        struct Span {
            const unsigned char* at;
            const unsigned char* end;
        };
        std::vector<Span> spans;
        spans.reserve(m_recordCount);
        // With room reserved, push_back below cannot throw between making an entity and storing
        // it, so the destructor knows of each one made.
        m_entities.reserve(m_recordCount);
        for (std::uint32_t i = 0; i < m_recordCount; ++i) {
            const std::uint32_t kind = m_in.get_u32();
            const std::uint32_t length = m_in.get_u32();
            if (kind >= m_factories.size()) {
                m_in.corrupt("record of an unknown kind");
            }
            const unsigned char* at = m_in.take(length);
            // Only the payload's range is noted. Its links may point to later records, which do
            // not exist yet.
            spans.push_back({at, at + length});
            m_entities.push_back(m_factories[kind]());
        }
        if (m_in.get_u32() != kEndMark) {
            m_in.corrupt("no end mark after the records");
        }
        if (m_in.m_at != m_in.m_end) {
            m_in.corrupt("bytes after the end mark");
        }
        // Top-level entries are marked before links are read, so a record that tries to own one is
        // refused in pass 2.
        m_claimed.assign(m_recordCount, 0);
        for (std::uint32_t index : rootIndexes) {
            if (m_claimed[index - 1] != 0) {
                m_in.corrupt("top-level entry listed twice");
            }
            m_claimed[index - 1] = 2;
        }
        // Pass 2: the fields and links of each record.
        for (std::uint32_t i = 0; i < m_recordCount; ++i) {
            // The copy shares the entity and claim tables but is limited to one payload, so a
            // record cannot read into its neighbour.
            record_reader in = m_in;
            in.m_at = spans[i].at;
            in.m_end = spans[i].end;
            ENTITY* e = m_entities[i];
            const std::uint32_t attribs = in.get_count(4);
            for (std::uint32_t k = 0; k < attribs; ++k) {
                auto* a = in.get_owned_as<ATTRIB>(e);
                if (!a) {
                    in.corrupt("null attribute in a chain");
                }
                // Cleared so that attach gets an attribute without an owner. Its claim mark stays
                // set, which keeps a second chain from taking it.
                a->m_owner = nullptr;
                a->attach(e);
            }
            e->restore_data(in);
            // A payload must be used up exactly; leftover bytes mean that writer and reader
            // disagree about the fields.
            if (in.m_at != in.m_end) {
                in.corrupt("record longer than its fields");
            }
        }
        for (std::uint32_t i = 0; i < m_recordCount; ++i) {
            if (m_claimed[i] == 0) {
                m_in.corrupt("entity neither owned nor top-level");
            }
            if (m_claimed[i] == 2 && is_ATTRIB(m_entities[i])) {
                m_in.corrupt("attribute without an entity");
            }
        }
        checkOwnersReachRoots();
        for (ENTITY* e : m_entities) {
            if (is_ATTRIB(e) && attributeDepth(e) > max_attribute_depth) {
                m_in.corrupt("attributes nested deeper than a kernel file holds");
            }
        }
        // Runs when the fields, links and ownership of all records are in place, so an entity can
        // look at others here, which it could not in restore_data.
        for (ENTITY* e : m_entities) {
            e->finish_restore();
        }
        for (std::uint32_t index : rootIndexes) {
            list.add(m_entities[index - 1]);
        }
        m_entities.clear();  // they live on; the destructor must not discard them
    }

private:
    // Owner links must lead from every record to a top-level one (no cycles).
    void checkOwnersReachRoots() {
        // Climbs from each record to its owner until it meets a top-level record or one known to
        // reach one, then marks the path so that it is not climbed again. With three records where
        // 1 and 2 own each other, the path runs 1, 2, 1, 2, and its fourth entry exceeds the
        // record count and raises.
        std::unordered_map<const ENTITY*, std::uint32_t> index;
        for (std::uint32_t i = 0; i < m_recordCount; ++i) index.emplace(m_entities[i], i);
        std::vector<unsigned char> reaches(m_recordCount, 0);  // 0 unknown, 1 yes
        for (std::uint32_t i = 0; i < m_recordCount; ++i) {
            std::vector<std::uint32_t> path;
            std::uint32_t at = i;
            while (reaches[at] == 0 && m_claimed[at] != 2) {
                path.push_back(at);
                if (path.size() > m_recordCount) {
                    m_in.corrupt("entities own each other in a ring");
                }
                ENTITY* owner = m_entities[at]->owner();
                if (!owner) {
                    m_in.corrupt("owned entity without an owner");
                }
                at = index.at(owner);
            }
            for (std::uint32_t p : path) reaches[p] = 1;
            reaches[at] = 1;
        }
    }

    const unsigned char* m_data;
    std::size_t m_size;
    record_reader m_in;
    std::vector<entity_factory> m_factories;
    // Record number n sits at position n - 1; m_claimed runs parallel to it.
    std::vector<ENTITY*> m_entities;
    std::vector<unsigned char> m_claimed;  // 0 free, 1 owned, 2 top-level
    std::uint32_t m_recordCount = 0;
    std::uint32_t m_rootCount = 0;
};

namespace {

outcome fromException(const tesk_exception& error) { return outcome(error.error_number(), error.shared_info()); }

// Reads from the current position to the end of the stream. The size is tested after each chunk,
// so an overlong stream is given up at most 64 KiB past the limit.
outcome readWholeFile(FILE* file, std::vector<unsigned char>& bytes) {
    if (!file) {
        return failure(bad_argument, "no file");
    }
    unsigned char chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (bytes.size() > kMaxFileSize) {
            return failure(file_corrupt, "larger than a kernel file can be");
        }
        // A short chunk means end of file or an error, and ferror below tells them apart. A file
        // of exactly 65536 bytes takes a second read, which returns 0.
        if (got < sizeof chunk) {
            break;
        }
    }
    if (std::ferror(file)) {
        return failure(file_io, "read error");
    }
    return outcome();
}

outcome restoreBytes(const unsigned char* data, std::size_t size, ENTITY_LIST& list) {
    try {
        kernel_file_reader reader(data, size);
        kernel_file_header header;
        reader.readHeader(header, true);
        // Filled apart from the caller's list, which therefore stays as it was when reading fails.
        ENTITY_LIST restored;
        reader.readBody(restored);
        list.add(restored);
        return outcome();
    } catch (const tesk_exception& error) {
        return fromException(error);
    } catch (const std::bad_alloc&) {
        return failure(file_corrupt, "out of memory while reading");
    }
}

}  // namespace
}  // namespace tesk

outcome api_save_entity_list_to_buffer(const ENTITY_LIST& list, std::vector<unsigned char>& buffer) {
    if (outcome gate = tesk::detail::enterCall("api_save_entity_list_to_buffer"); !gate.ok()) {
        return gate;
    }
    try {
        // Swapped in after success, so a failed save leaves the caller's buffer as it was.
        std::vector<unsigned char> bytes;
        tesk::kernel_file_writer::write(list, bytes);
        buffer.swap(bytes);
        return outcome();
    } catch (const tesk_exception& error) {
        return tesk::fromException(error);
    }
}

outcome api_save_entity_list(FILE* file, int text_mode, const ENTITY_LIST& list) {
    if (outcome gate = tesk::detail::enterCall("api_save_entity_list"); !gate.ok()) {
        return gate;
    }
    if (!file) {
        return tesk::failure(tesk::bad_argument, "api_save_entity_list: no file");
    }
    if (text_mode != 0) {
        return tesk::failure(tesk::bad_argument, "api_save_entity_list: text kernel files are not supported");
    }
    // The bytes are complete before the first write, so entities that cannot be saved leave the
    // file untouched.
    std::vector<unsigned char> bytes;
    try {
        tesk::kernel_file_writer::write(list, bytes);
    } catch (const tesk_exception& error) {
        return tesk::fromException(error);
    }
    // Flushed here because a full disk may show up only when buffered data is written out.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
        return tesk::failure(tesk::file_io, "api_save_entity_list: write error");
    }
    return outcome();
}

outcome api_restore_entity_list(FILE* file, int text_mode, ENTITY_LIST& list) {
    if (outcome gate = tesk::detail::enterCall("api_restore_entity_list"); !gate.ok()) {
        return gate;
    }
    if (text_mode != 0) {
        return tesk::failure(tesk::bad_argument, "api_restore_entity_list: text kernel files are not supported");
    }
    std::vector<unsigned char> bytes;
    // A null file is refused inside readWholeFile.
    if (outcome read = tesk::readWholeFile(file, bytes); !read.ok()) {
        return read;
    }
    return tesk::restoreBytes(bytes.data(), bytes.size(), list);
}

outcome api_restore_entity_list_from_buffer(const void* data, std::size_t size, ENTITY_LIST& list) {
    if (outcome gate = tesk::detail::enterCall("api_restore_entity_list_from_buffer"); !gate.ok()) {
        return gate;
    }
    // Null with size 0 counts as empty input and fails later as too short for the signature.
    if (!data && size != 0) {
        return tesk::failure(tesk::bad_argument, "api_restore_entity_list_from_buffer: no data");
    }
    return tesk::restoreBytes(static_cast<const unsigned char*>(data), size, list);
}

outcome api_get_file_header(const void* data, std::size_t size, kernel_file_header& header) {
    // Needs no started modeller, as no entities are made.
    if (outcome gate = tesk::detail::enterCall("api_get_file_header", false); !gate.ok()) {
        return gate;
    }
    if (!data && size != 0) {
        return tesk::failure(tesk::bad_argument, "api_get_file_header: no data");
    }
    try {
        tesk::kernel_file_reader reader(static_cast<const unsigned char*>(data), size);
        kernel_file_header read;
        // The check sum is skipped, so a good header says nothing about the records. The count
        // checks still want room for them: ten records need 120 bytes after the count.
        reader.readHeader(read, false);
        header = read;
        return outcome();
    } catch (const tesk_exception& error) {
        return tesk::fromException(error);
    }
}

// Reads the whole stream, not just the head, and leaves it at its end; the gate is applied in the
// overload called last.
outcome api_get_file_header(FILE* file, kernel_file_header& header) {
    std::vector<unsigned char> bytes;
    if (outcome read = tesk::readWholeFile(file, bytes); !read.ok()) {
        return read;
    }
    return api_get_file_header(bytes.data(), bytes.size(), header);
}

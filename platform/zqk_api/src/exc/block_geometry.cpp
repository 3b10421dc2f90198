#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/json_fields_text.h"

#include "core/frame/encoding.h"
#include "tesk/kernel_file.h"
#include "zqk_api/log_line.h"

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace zqk {

ZQK_EXC_DEFINE_OBJECT(ExcBlockGeometry)
namespace bip = boost::interprocess;

namespace {

constexpr char kMagic[8] = {'Z', 'Q', 'K', 'G', 'E', 'O', '1', '\0'};
constexpr std::size_t kHeaderSize = 16;  // magic, then the payload size (64 bits)
constexpr std::size_t kMaxNameLength = 200;
constexpr wchar_t kNamePrefix[] = L"zqk-geo-";

// Only names of our own form are opened or removed: the name comes from outside.
bool validName(const std::wstring& name) {
    const std::wstring_view prefix(kNamePrefix);
    if (name.size() <= prefix.size() || name.size() > kMaxNameLength) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    for (wchar_t c : name) {
        const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-';
        if (!ok) return false;
    }
    return true;
}

std::string narrowName(const std::wstring& name) { return std::string(name.begin(), name.end()); }

std::wstring freshName() {
    static std::atomic<unsigned long> counter{0};
    thread_local boost::uuids::random_generator generator;
    const std::string id = boost::uuids::to_string(generator());
    std::string name = "zqk-geo-" + std::to_string(++counter) + "-" + id;
    return std::wstring(name.begin(), name.end());
}

// The payload of a valid buffer, mapped read-only; empty when the buffer is missing or
// damaged, or its payload size is not `expectedSize`.
struct MappedPayload {
    bip::mapped_region region;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// Whether a buffer of `total` bytes that begins with `header` holds a payload of `expectedSize`
// bytes.
bool headerMatches(const unsigned char* header, bip::offset_t total, std::uint64_t expectedSize) {
    if (total < static_cast<bip::offset_t>(kHeaderSize) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return false;
    std::uint64_t size = 0;
    std::memcpy(&size, header + sizeof kMagic, sizeof size);
    return size == expectedSize && size <= static_cast<std::uint64_t>(total) - kHeaderSize;
}

bool mapPayload(const std::wstring& name, std::uint64_t expectedSize, MappedPayload& out) {
    if (!validName(name)) return false;
    try {
        bip::shared_memory_object memory(bip::open_only, narrowName(name).c_str(), bip::read_only);
        bip::offset_t total = 0;
        if (!memory.get_size(total) || total < static_cast<bip::offset_t>(kHeaderSize)) return false;
        bip::mapped_region region(memory, bip::read_only);
        const auto* bytes = static_cast<const unsigned char*>(region.get_address());
        if (!headerMatches(bytes, total, expectedSize)) return false;
        out.region = std::move(region);
        out.data = static_cast<const unsigned char*>(out.region.get_address()) + kHeaderSize;
        out.size = static_cast<std::size_t>(expectedSize);
        return true;
    } catch (const bip::interprocess_exception&) {
        return false;
    }
}

// Whether the buffer is valid and its payload is `expectedSize` bytes, from its header read
// through the descriptor: a mapping would cost an unmap, which interrupts every processor
// that runs a thread of this process (its TLB shoot-down).
bool payloadValid(const std::wstring& name, std::uint64_t expectedSize) {
    if (!validName(name)) return false;
    try {
        bip::shared_memory_object memory(bip::open_only, narrowName(name).c_str(), bip::read_only);
        bip::offset_t total = 0;
        if (!memory.get_size(total) || total < static_cast<bip::offset_t>(kHeaderSize)) return false;
        unsigned char header[kHeaderSize];
        std::size_t got = 0;
        while (got < kHeaderSize) {
            const ssize_t n = ::pread(memory.get_mapping_handle().handle, header + got, kHeaderSize - got,
                                      static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return headerMatches(header, total, expectedSize);
    } catch (const bip::interprocess_exception&) {
        return false;
    }
}

}  // namespace

// One named buffer; removed when the last holder goes, if owned then.
struct ExcBlockGeometry::Buffer {
    std::wstring name;
    std::atomic<bool> owned{false};
    bool handOver = false;

    ~Buffer() {
        if (owned && validName(name)) bip::shared_memory_object::remove(narrowName(name).c_str());
    }
};

bool ExcBlockGeometry::setGeometry(const ENTITY_LIST& entities, bool handOver) {
    std::vector<unsigned char> bytes;
    if (!api_save_entity_list_to_buffer(entities, bytes).ok()) {
        m_buffer.reset();
        m_bufferName.clear();
        m_bufferSize = 0;
        m_bufferChecked = false;
        return false;
    }
    return setKernelBytes(bytes, handOver);
}

bool ExcBlockGeometry::setKernelBytes(const std::vector<unsigned char>& bytes, bool handOver) {
    m_buffer.reset();
    m_bufferName.clear();
    m_bufferSize = 0;
    m_bufferChecked = false;

    auto buffer = std::make_shared<Buffer>();
    buffer->name = freshName();
    buffer->handOver = handOver;
    try {
        bip::shared_memory_object memory(bip::create_only, narrowName(buffer->name).c_str(), bip::read_write);
        buffer->owned = true;  // from here on the buffer exists and is ours to remove
        memory.truncate(static_cast<bip::offset_t>(kHeaderSize + bytes.size()));
        bip::mapped_region region(memory, bip::read_write);
        auto* target = static_cast<unsigned char*>(region.get_address());
        const std::uint64_t size = bytes.size();
        std::memcpy(target, kMagic, sizeof kMagic);
        std::memcpy(target + sizeof kMagic, &size, sizeof size);
        if (!bytes.empty()) std::memcpy(target + kHeaderSize, bytes.data(), bytes.size());
    } catch (const bip::interprocess_exception& error) {
        LogLine(2) << "Cannot make the shared geometry buffer: " << error.what();
        return false;  // the half-made buffer goes with `buffer`
    }
    m_bufferName = buffer->name;
    m_bufferSize = bytes.size();
    m_buffer = std::move(buffer);
    m_bufferChecked = true;
    setLoaded(true);
    return true;
}

bool ExcBlockGeometry::getGeometry(ENTITY_LIST& entities) const {
    MappedPayload payload;
    if (!mapPayload(m_bufferName, m_bufferSize, payload)) return false;
    ENTITY_LIST restored;
    if (!api_restore_entity_list_from_buffer(payload.data, payload.size, restored).ok()) return false;
    entities.add(restored);
    return true;
}

bool ExcBlockGeometry::kernelBytes(std::vector<unsigned char>& bytes) const {
    MappedPayload payload;
    if (!mapPayload(m_bufferName, m_bufferSize, payload)) return false;
    bytes.assign(payload.data, payload.data + payload.size);
    return true;
}

bool ExcBlockGeometry::getFileHeader(kernel_file_header& header) const {
    MappedPayload payload;
    if (!mapPayload(m_bufferName, m_bufferSize, payload)) return false;
    return api_get_file_header(payload.data, payload.size, header).ok();
}

void ExcBlockGeometry::own(bool owner) {
    if (!m_buffer) {
        if (!owner || !validName(m_bufferName)) return;
        m_buffer = std::make_shared<Buffer>();
        m_buffer->name = m_bufferName;
    }
    m_buffer->owned = owner;
}

bool ExcBlockGeometry::owns() const { return m_buffer && m_buffer->owned; }

void ExcBlockGeometry::onWritten() const {
    if (m_buffer && m_buffer->handOver) m_buffer->owned = false;
}

bool ExcBlockGeometry::isLoaded() const {
    return IExchangeObject::isLoaded() && (m_bufferChecked || payloadValid(m_bufferName, m_bufferSize));
}

// Only the envelope's fields: a received geometry is loaded as it arrives, and its buffer is
// looked at where it is used, so the receiving thread never touches the buffer.
bool ExcBlockGeometry::load() {
    json::StrictReadingScope strict;
    const bool loaded = IExchangeObject::load();
    m_bufferChecked = false;  // the fields may now name a buffer made elsewhere
    return loaded;
}

bool ExcBlockGeometry::bufferExists(const std::wstring& name) {
    if (!validName(name)) return false;
    try {
        bip::shared_memory_object memory(bip::open_only, narrowName(name).c_str(), bip::read_only);
        return true;
    } catch (const bip::interprocess_exception&) {
        return false;
    }
}

}  // namespace zqk

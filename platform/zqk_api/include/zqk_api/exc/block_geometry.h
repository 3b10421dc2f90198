#pragma once
// The kernel geometry of one block, handed to the other process through a named
// shared-memory buffer that the envelope text names.
//
// Buffer: a header (magic "ZQKGEO1", payload size) and the entity list in the kernel's file
// format. Names are "zqk-geo-" followed by letters, digits and '-'; a name of any other form
// read from outside is never opened or removed.
//
// Who removes the buffer: the object that owns it, when the last copy of that object (clone)
// goes. setGeometry makes the creating object the owner; with its flag true the ownership
// passes on with the text: once the object has been written to an envelope it no longer
// removes the buffer, and the receiving side takes it over with own(true). So a buffer that
// was never sent is removed by its creator, and a sent one by the receiver that owns it.
#include "zqk_api/exc/json_fields.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ENTITY_LIST;
struct kernel_file_header;

namespace zqk {

class ExcBlockGeometry : public IExchangeObject {
#define ZQK_FIELDS(F)                                                   \
    F(std::uint64_t, m_blockId, blockId, setBlockId, L"blockId")        \
    F(std::wstring, m_bufferName, bufferName, setBufferName, L"buffer") \
    F(std::uint64_t, m_bufferSize, bufferSize, setBufferSize, L"bufferSize")
    ZQK_EXC_OBJECT_FIELDS_WITHOUT_LOAD(ExcBlockGeometry, false, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Saves the entities (with what they own) into a fresh buffer, replacing an earlier one
    // of this object. `handOver`: the buffer's ownership passes on with the envelope text.
    // False when the kernel cannot save them or no buffer can be made; the object then
    // names no buffer.
    bool setGeometry(const ENTITY_LIST& entities, bool handOver);
    // The same for bytes already in the kernel's file format (a buffer copied earlier), put
    // in as they are. False when no buffer can be made; the object then names no buffer.
    bool setKernelBytes(const std::vector<unsigned char>& bytes, bool handOver);
    // Restores the buffer's entities, appending them to `entities`. False when the buffer is
    // missing, damaged or not a kernel file; `entities` is then unchanged.
    bool getGeometry(ENTITY_LIST& entities) const;
    // Reads the head of the buffer's kernel file (its save version among it) without
    // restoring anything. False when the buffer is missing, damaged or not a kernel file.
    bool getFileHeader(kernel_file_header& header) const;
    // Copies the buffer's kernel file bytes, so they outlive the buffer. False when the
    // buffer is missing or damaged; `bytes` is then unchanged.
    bool kernelBytes(std::vector<unsigned char>& bytes) const;
    // Takes (true) or gives up (false) the removal of the buffer.
    void own(bool owner);
    bool owns() const;

    // Loaded: the envelope payload was read and the named buffer is whole (looked at on each
    // call for a received geometry, as its buffer belongs to another process until taken over).
    bool isLoaded() const override;
    // Reads the envelope payload alone; the buffer is looked at by isLoaded and where it is used.
    bool load() override;

    // Whether a buffer of that name exists (for tests and diagnostics).
    static bool bufferExists(const std::wstring& name);

    // Called when the text of this object has been written: a handed-over buffer is no
    // longer this object's to remove.
    void onWritten() const;

private:
    struct Buffer;
    std::shared_ptr<Buffer> m_buffer;
    bool m_bufferChecked = false;  // the buffer was made here, whole
};

}  // namespace zqk

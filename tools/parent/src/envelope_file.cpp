/*
 * Saves exchange objects as text, one envelope per line, with the kernel bytes of each block
 * geometry in a file beside it, and reads them back checked against the size and SHA-256 in the
 * line. In memory a KeptObject pairs an object with its bytes: keepObject takes them out of a live
 * buffer, the writer and the reader carry them to and from disk, and freshObject puts them into a
 * new buffer. The writer works under temporary names until commit renames them; destroyed before
 * that, it tries to remove what it made. Reading stops at the first bad line with an error that
 * carries its number.
 */
#include "parent/envelope_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>

#include <utf8.h>

#include "core/frame/encoding.h"
#include "core/frame/sha256.h"
#include "parent/exchange_envelope.h"
#include "zqk_api/envelope_text.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/json.h"

namespace fs = std::filesystem;

namespace parent {
namespace {

// The writer adds this member to a geometry's envelope and readLine asks for it by the same key;
// changing it makes files already saved unreadable.
constexpr const wchar_t* kDigestKey = L"sha256";

// The reader compares this text exactly with the one in the line, so its form is part of the file
// format.
std::string digestOf(const std::vector<unsigned char>& bytes) {
    return mp::sha256(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The object half of a kept geometry: it has the id and the size but names no buffer, since the
// bytes travel beside it in the KeptObject.
std::shared_ptr<zqk::ExcBlockGeometry> geometryWithoutBuffer(std::uint64_t blockId, std::uint64_t size) {
    auto geometry = std::make_shared<zqk::ExcBlockGeometry>();
    geometry->setBlockId(blockId);
    geometry->setBufferSize(size);
    return geometry;
}

// A bare file name has an empty parent path, which could be neither listed nor resolved; "." means
// the same folder and can.
fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Temporary names start with a dot and end in a token of this writer, so a crashed writer's
// leftovers never take a real name.
std::string freshToken() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token;
    // Sixteen hex digits make 64 random bits, so two writers saving the same file at once get
    // different temporary names.
    for (int i = 0; i < 16; ++i) token.push_back("0123456789abcdef"[digit(device)]);
    return token;
}

// The line of a block geometry whose kernel bytes live in the file `name`.
std::wstring geometryLine(const zqk::ExcBlockGeometry& geometry, const std::wstring& name,
                          const std::vector<unsigned char>& bytes) {
    // A new record is made because the caller's is const and must not pick up a file name in place
    // of a buffer name. The size comes from the bytes that are written, not from the record.
    auto named = geometryWithoutBuffer(geometry.blockId(), bytes.size());
    named->setBufferName(name);
    zqk::JsonDocument document;
    // The finished envelope is parsed back so that the digest can join it as one more member of
    // the same line.
    zqk::parseJson(parent::envelopeText(named), document);
    zqk::addString(document, kDigestKey, mp::utf8ToWide(digestOf(bytes)), document.GetAllocator());
    return zqk::toJsonText(document);
}

[[noreturn]] void fail(std::size_t line, const std::string& reason) { throw EnvelopeFileError(line, reason); }

// The geometry file a line names, inside `folder` (links included) and a regular file.
fs::path geometryFile(const std::wstring& name, const fs::path& folder, std::size_t line) {
    // The name is checked as text first and the disk is consulted after that, so a refused name is
    // never looked up.
    if (name.empty()) fail(line, "the block geometry names no geometry file");
    // System calls end a name at its first NUL, so the file opened would not be the one checked
    // here.
    if (name.find(L'\0') != std::wstring::npos) fail(line, "the geometry file's name holds a NUL character");
    const fs::path relative(mp::wideToAnsi(name));
    const std::string shown = "'" + relative.string() + "'";
    // Appending an absolute path to `folder` would replace the folder instead of extending it.
    if (relative.has_root_path()) fail(line, "the geometry file " + shown + " is named by an absolute name");
    // A ".." is refused wherever it stands, even in "a/../b.kgeo", which would end up inside the
    // folder.
    if (std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; }))
        fail(line, "the geometry file " + shown + " is named outside the envelope file's folder");
    std::error_code error;
    // Both paths are resolved through their links before they are compared; otherwise a linked
    // folder would not match its own files, and a link inside it could lead elsewhere unnoticed.
    const fs::path base = fs::canonical(folder, error);
    if (error) fail(line, "the envelope file's folder cannot be read");
    const fs::path real = fs::canonical(folder / relative, error);
    if (error) fail(line, "the geometry file " + shown + " is missing");
    // Compares whole path components: all of the folder's have to lead the file's. A plain text
    // prefix would also accept /data/set2/x for the folder /data/set.
    const auto mismatch = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (mismatch.first != base.end())
        fail(line, "the geometry file " + shown + " leads out of the envelope file's folder");
    if (!fs::is_regular_file(real, error)) fail(line, "the geometry file " + shown + " is no regular file");
    return real;
}

std::vector<unsigned char> readGeometryFile(const fs::path& path, std::uint64_t size, const std::string& digest,
                                            std::size_t line) {
    const std::string shown = "'" + path.filename().string() + "'";
    std::error_code error;
    // The size is compared before anything is read, so a truncated file is reported with both
    // numbers and an oversized one is not loaded.
    const std::uintmax_t actual = fs::file_size(path, error);
    if (error) fail(line, "the geometry file " + shown + " cannot be read");
    if (actual != size)
        fail(line, "the geometry file " + shown + " is damaged: " + std::to_string(actual) + " bytes, not " +
                       std::to_string(size));
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The count is checked again on what was really read, as the read may fail or the file change
    // after its size was taken.
    if (bytes.size() != size || digestOf(bytes) != digest)
        fail(line, "the geometry file " + shown + " is damaged: its SHA-256 does not match its line");
    return bytes;
}

KeptObject readLine(std::string_view text, std::size_t line, const fs::path& folder) {
    // Checked before the conversion to wide text, so bad bytes are reported with their line
    // number.
    if (!utf8::is_valid(text.begin(), text.end())) fail(line, "the line is not UTF-8");
    const std::wstring wide = mp::utf8ToWide(text);
    std::shared_ptr<zqk::IExchangeObject> object;
    try {
        // Read as it is: a name in the line is never a buffer of ours to take over.
        object = zqk::readEnvelope(wide, false);
    } catch (const zqk::JsonReadError& error) {
        fail(line, std::string("the line is no envelope: ") + error.what());
    }
    const auto* geometry = dynamic_cast<const zqk::ExcBlockGeometry*>(object.get());
    if (!geometry) return KeptObject{std::move(object), {}};
    // The digest is not taken from the geometry object but from the line itself, which is parsed a
    // second time for it.
    zqk::JsonDocument document;
    zqk::parseJson(wide, document);
    const std::optional<std::wstring> digest = zqk::readString(document, kDigestKey);
    if (!digest) fail(line, "the block geometry's line gives no SHA-256 of its geometry file");
    const fs::path path = geometryFile(geometry->bufferName(), folder, line);
    KeptObject kept;
    kept.kernelBytes = readGeometryFile(path, geometry->bufferSize(), mp::wideToAnsi(*digest), line);
    // The file name read from the line is dropped here: once the bytes are in memory, nothing
    // refers to the file any more.
    kept.object = geometryWithoutBuffer(geometry->blockId(), kept.kernelBytes.size());
    return kept;
}

}  // namespace

// Other objects are cloned. For a geometry the bytes are read out and a new record without a
// buffer name is made; std::runtime_error is raised when the buffer does not give them.
KeptObject keepObject(const zqk::IExchangeObject& object) {
    const auto* geometry = dynamic_cast<const zqk::ExcBlockGeometry*>(&object);
    if (!geometry) return KeptObject{object.clone(), {}};
    KeptObject kept;
    if (!geometry->kernelBytes(kept.kernelBytes))
        throw std::runtime_error("the geometry buffer of block " + std::to_string(geometry->blockId()) +
                                 " is missing or damaged");
    kept.object = geometryWithoutBuffer(geometry->blockId(), kept.kernelBytes.size());
    return kept;
}

// A geometry gets a new buffer on each call, filled from the kept bytes, so one kept object can be
// sent several times. Any other object is handed out as it is and shared with `kept`: changing it
// changes the kept one too.
std::shared_ptr<zqk::IExchangeObject> freshObject(const KeptObject& kept) {
    const auto* geometry = dynamic_cast<const zqk::ExcBlockGeometry*>(kept.object.get());
    if (!geometry) return kept.object;
    auto fresh = std::make_shared<zqk::ExcBlockGeometry>();
    fresh->setBlockId(geometry->blockId());
    if (!fresh->setKernelBytes(kept.kernelBytes, true))
        throw std::runtime_error("no geometry buffer can be made for block " + std::to_string(geometry->blockId()));
    return fresh;
}

EnvelopeFileError::EnvelopeFileError(std::size_t line, const std::string& reason)
    : std::runtime_error(line == 0 ? reason : "line " + std::to_string(line) + ": " + reason), m_line(line) {}

namespace {

// A file saved again with fewer geometry lines would leave the earlier save's later geometry
// files beside it, named by no line: every "<file>.<n>.kgeo" the new save did not write goes.
void removeStaleGeometryFiles(const fs::path& file, const std::vector<fs::path>& written) {
    // For "run.env" this matches "run.env.12.kgeo", with "12" left between prefix and suffix.
    const std::string prefix = file.filename().string() + ".";
    const std::string suffix = ".kgeo";
    std::error_code error;
    // Errors end the listing quietly: the save is complete by now, and a leftover file must not
    // turn it into a failure.
    for (fs::directory_iterator entry(folderOf(file), error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // The length test demands at least one character between prefix and suffix, and keeps the
        // subtraction below from wrapping around.
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // Digits only, so a file such as "run.env.old.kgeo" is left alone.
        if (number.find_first_not_of("0123456789") != std::string::npos) continue;
        // The paths can be compared as they are, because both are built from the same folder path
        // and a file name.
        if (std::find(written.begin(), written.end(), entry->path()) != written.end()) continue;
        std::error_code ignored;
        if (entry->is_regular_file(ignored)) fs::remove(entry->path(), ignored);
    }
}

}  // namespace

// What the destructor needs to undo an unfinished save, besides the progress of the save itself.
struct EnvelopeFileWriter::State {
    fs::path file;
    fs::path folder;
    std::string token;
    fs::path linesPart;  // the envelope file under its temporary name
    std::ofstream lines;
    std::vector<std::pair<fs::path, fs::path>> geometryParts;  // temporary and final names
    std::vector<fs::path> placed;                              // final names the commit has used
    // Lines written completely; the next object gets this number plus one.
    std::size_t count = 0;
    bool committed = false;

    // The temporary file lies in the same folder as its final name, so the rename in commit stays
    // within one file system and need not copy.
    fs::path partOf(const std::string& name) const { return folder / ("." + name + "." + token + ".part"); }
};

// Opens the temporary file right away, so a folder that cannot be written to shows before any
// object is added. The final name is not touched until commit.
EnvelopeFileWriter::EnvelopeFileWriter(fs::path file) : m_state(std::make_unique<State>()) {
    State& state = *m_state;
    state.file = std::move(file);
    state.folder = folderOf(state.file);
    state.token = freshToken();
    state.linesPart = state.partOf(state.file.filename().string());
    state.lines.open(state.linesPart, std::ios::binary | std::ios::trunc);
    if (!state.lines) fail(0, "cannot write in the folder of " + state.file.string());
}

EnvelopeFileWriter::~EnvelopeFileWriter() {
    State& state = *m_state;
    // After a commit the files belong to the saved result.
    if (state.committed) return;
    std::error_code ignored;
    state.lines.close();
    fs::remove(state.linesPart, ignored);
    // A part that commit has already renamed is no longer found under its temporary name; the loop
    // over `placed` takes it by its final one. Errors are ignored, as a destructor must not throw.
    for (const auto& part : state.geometryParts) fs::remove(part.first, ignored);
    for (const fs::path& path : state.placed) fs::remove(path, ignored);
}

// Writes one line, preceded by the geometry file it names if the object is a block geometry.
// Raises EnvelopeFileError with the number of the line when writing fails.
void EnvelopeFileWriter::add(const KeptObject& object) {
    State& state = *m_state;
    if (state.committed) throw std::logic_error("an envelope file writer takes no lines after its commit");
    if (!object.object) throw std::invalid_argument("no exchange object to write");
    const std::size_t line = state.count + 1;
    std::wstring text;
    try {
        if (const auto* geometry = dynamic_cast<const zqk::ExcBlockGeometry*>(object.object.get())) {
            const std::string name = state.file.filename().string() + "." + std::to_string(line) + ".kgeo";
            const fs::path part = state.partOf(name);
            // Noted before the file is created, so the destructor also removes one whose writing
            // failed half way.
            state.geometryParts.emplace_back(part, state.folder / name);
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(object.kernelBytes.data()),
                      static_cast<std::streamsize>(object.kernelBytes.size()));
            // Buffered bytes may reach the disk only on closing, so the stream is tested after it.
            out.close();
            if (!out) fail(line, "cannot write the geometry file " + name);
            text = geometryLine(*geometry, mp::utf8ToWide(name), object.kernelBytes);
        } else {
            text = parent::envelopeText(object.object);
        }
    } catch (const zqk::JsonWriteError& error) {
        // Translated so that the caller learns which line could not be written.
        fail(line, std::string("the record cannot be written: ") + error.what());
    }
    state.lines << mp::wideToAnsi(text) << '\n';
    if (!state.lines) fail(line, "cannot write " + state.linesPart.string());
    state.count = line;
}

std::size_t EnvelopeFileWriter::lines() const { return m_state->count; }

// Puts the save in place by renaming; a second call does nothing. When it raises, the writer still
// counts as uncommitted and its destructor cleans up.
void EnvelopeFileWriter::commit() {
    State& state = *m_state;
    if (state.committed) return;
    // Closing flushes the last lines, so a full disk shows here, before any file has its final
    // name.
    state.lines.close();
    if (!state.lines) fail(0, "cannot write " + state.linesPart.string());
    std::error_code error;
    // The envelope file last: once it is in place, every file it names is too.
    for (const auto& [part, name] : state.geometryParts) {
        fs::rename(part, name, error);
        if (error) fail(0, "cannot put the geometry file " + name.string() + " in place: " + error.message());
        // Noted one by one, so that if a later rename fails the destructor knows which final names
        // are already in use.
        state.placed.push_back(name);
    }
    fs::rename(state.linesPart, state.file, error);
    if (error) fail(0, "cannot put " + state.file.string() + " in place: " + error.message());
    // Set before the stale files are removed: from here on the destructor must not delete
    // anything.
    state.committed = true;
    // Has to wait until the new envelope file is in place, since the earlier one may name these
    // files until then.
    removeStaleGeometryFiles(state.file, state.placed);
}

// If an object cannot be written, the exception passes through the writer's destructor, which
// removes the temporary files.
void writeEnvelopeFile(const fs::path& file, const std::vector<KeptObject>& objects) {
    EnvelopeFileWriter writer(file);
    for (const KeptObject& object : objects) writer.add(object);
    writer.commit();
}

std::vector<KeptObject> readEnvelopeLines(std::string_view text, const fs::path& folder) {
    std::vector<KeptObject> objects;
    std::size_t line = 0;
    for (std::size_t at = 0; at < text.size();) {
        // The last line may lack its newline: find then answers npos, and min brings that down to
        // the end of the text.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view content = text.substr(at, end - at);
        // Steps over the newline, so one at the very end starts no further line: "a\nb\n" gives
        // two lines. An empty line in between is still counted and read like the others.
        at = end + 1;
        ++line;
        // Takes files whose lines end in CR LF.
        if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
        objects.push_back(readLine(content, line, folder));
    }
    return objects;
}

std::vector<KeptObject> readEnvelopeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(0, "cannot read " + file.string());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is expected here, so only bad(), a real read error, counts as a
    // failure.
    if (in.bad()) fail(0, "cannot read " + file.string());
    // Geometry names are resolved against the file's own folder, so the envelope file and its
    // geometry files can be moved together.
    return readEnvelopeLines(text, folderOf(file));
}

}  // namespace parent

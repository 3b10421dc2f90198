#pragma once
// Exchange objects kept beyond the session that carried them, and their file form.
//
// An envelope file holds one envelope per line (UTF-8 JSON, the text `envelopeText` gives).
// A geometry buffer goes with its session, so a block geometry's kernel bytes go to a file of
// their own beside the envelope file: its line names that file (`data.buffer`, relative to
// the envelope file's folder) with its size (`data.bufferSize`) and its SHA-256 (`sha256`,
// beside `class` and `data`). A reader never follows a name out of that folder.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "zqk_api/exchange_object.h"

namespace parent {

// A record kept apart from any buffer: a block geometry names none, and its kernel bytes
// are kept beside it.
struct KeptObject {
    std::shared_ptr<zqk::IExchangeObject> object;
    std::vector<unsigned char> kernelBytes;  // block geometry only
};

// A copy of the record; a block geometry's buffer is copied out, so the record may go (and
// its buffer with it) at once. Raises std::runtime_error when that buffer is missing or
// damaged.
KeptObject keepObject(const zqk::IExchangeObject& object);

// The record to send: a block geometry gets a fresh buffer of its kernel bytes, handed over
// with its envelope (a record never sent removes it when it goes). Raises std::runtime_error
// when no buffer can be made.
std::shared_ptr<zqk::IExchangeObject> freshObject(const KeptObject& kept);

// Why an envelope file could not be read or written; `line` counts from 1, and is 0 when the
// failure concerns the file as a whole.
class EnvelopeFileError : public std::runtime_error {
public:
    EnvelopeFileError(std::size_t line, const std::string& reason);
    std::size_t line() const { return m_line; }

private:
    std::size_t m_line;
};

// Writes an envelope file all or nothing: every file goes under a temporary name first, and
// `commit` renames them. A writer that goes without a successful commit leaves none of its
// files behind; the files an earlier commit left at the same names stay as they were.
class EnvelopeFileWriter {
public:
    explicit EnvelopeFileWriter(std::filesystem::path file);
    ~EnvelopeFileWriter();
    EnvelopeFileWriter(const EnvelopeFileWriter&) = delete;
    EnvelopeFileWriter& operator=(const EnvelopeFileWriter&) = delete;

    // The next line; a block geometry's kernel bytes go to their file. Raises
    // EnvelopeFileError naming the line when it cannot be written.
    void add(const KeptObject& object);
    std::size_t lines() const;
    // Raises EnvelopeFileError when a file cannot be put in place.
    void commit();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The whole file at once, through an EnvelopeFileWriter.
void writeEnvelopeFile(const std::filesystem::path& file, const std::vector<KeptObject>& objects);

// Every line's record, a block geometry with the bytes of its file. Raises EnvelopeFileError
// naming the first line that is not UTF-8 or no envelope, or whose geometry file is missing,
// damaged (size or digest), or named outside the folder; line 0 when the file cannot be read.
std::vector<KeptObject> readEnvelopeFile(const std::filesystem::path& file);
// The same over the file's text, with geometry files looked for in `folder`.
std::vector<KeptObject> readEnvelopeLines(std::string_view text, const std::filesystem::path& folder);

}  // namespace parent

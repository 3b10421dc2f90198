/*
 * Reads and writes files made of one signature line, a line feed and a JSON document. Reading
 * splits the bytes at the first feed, matches the line, parses the JSON over its own bytes and,
 * for a model, then checks references across the whole structure with the offsets the parse
 * recorded. Writing a model refuses a signature line that reading would not take for the same
 * kind.
 */
#include "ostrel/model/model_io.h"

#include <fstream>
#include <iterator>

#include "member_compare.h"
#include "member_reader.h"
#include "member_writer.h"
#include "structure_check.h"

namespace ostrel::model {

// The base is built first, so path and message are still whole when the what() text is joined;
// only afterwards are they moved into the members.
ModelError::ModelError(std::string path, std::size_t offset, std::string message)
    : std::runtime_error(path + " at byte " + std::to_string(offset) + ": " + message),
      m_path(std::move(path)),
      m_offset(offset),
      m_message(std::move(message)) {}

namespace {

struct SplitFile {
    std::string_view line;
    std::string_view json;
    std::size_t jsonOffset;
};

SplitFile splitAtLine(std::string_view bytes) {
    if (bytes.size() > Limits::kFileBytes) {
        throw ModelError("signature", 0, "file larger than " + std::to_string(Limits::kFileBytes) + " bytes");
    }
    const std::size_t feed = bytes.find('\n');
    if (feed == std::string_view::npos) {
        throw ModelError("signature", bytes.size(), "no signature line");
    }
    // For XQRM, a feed and {} the feed is at 4, so line is XQRM, json is {} and jsonOffset is 5.
    // With nothing after the feed, substr(size) is still valid and gives empty JSON.
    return {bytes.substr(0, feed), bytes.substr(feed + 1), feed + 1};
}

std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ModelError("signature", 0, "cannot open " + file.string());
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > Limits::kFileBytes) {
        throw ModelError("signature", 0, "file larger than " + std::to_string(Limits::kFileBytes) + " bytes");
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    // A file that shrank after its size was taken is refused here, not passed on with the zeros
    // the string was filled with.
    if (in.gcount() != size) {
        throw ModelError("signature", static_cast<std::size_t>(in.gcount()), "cannot read " + file.string());
    }
    return bytes;
}

template <class Root>
std::string writeDocument(std::string_view line, const Root& root) {
    rapidjson::StringBuffer buffer;
    detail::MemberWriter::JsonWriter json(buffer);
    detail::MemberWriter writer(json);
    writer.value(root);
    std::string out;
    out.reserve(line.size() + 1 + buffer.GetSize());
    out.append(line).append("\n").append(buffer.GetString(), buffer.GetSize());
    return out;
}

// The reader parses in place: `json`, the bytes after the signature line, is overwritten.
Model readModelInPlace(std::string_view line, char* json, std::size_t size, std::size_t jsonOffset) {
    const std::optional<LineKind> kind = recognizeLine(line);
    if (!kind) {
        throw ModelError("signature", 0, "the first line is no format's signature");
    }
    Model model;
    model.signature = Signature{*kind, std::string(line)};
    std::unordered_map<std::string, std::size_t> offsets;
    detail::readMembers(json, size, jsonOffset, &model, detail::opsOf<Model>(), &offsets);
    detail::checkStructure(model, offsets);
    return model;
}

}  // namespace

Model readModel(std::string_view fileBytes) {
    const SplitFile file = splitAtLine(fileBytes);
    // The caller's bytes are read-only and the parser overwrites its input, so it gets a copy.
    std::string json(file.json);
    return readModelInPlace(file.line, json.data(), json.size(), file.jsonOffset);
}

Model readModelFile(const std::filesystem::path& file) {
    std::string bytes = readWholeFile(file);
    const SplitFile split = splitAtLine(bytes);
    // Needs no second copy, since bytes is local. The overwriting starts at jsonOffset, past the
    // feed, so split.line stays readable.
    return readModelInPlace(split.line, bytes.data() + split.jsonOffset, split.json.size(), split.jsonOffset);
}

ScriptFile readScriptFile(std::string_view fileBytes) {
    const SplitFile file = splitAtLine(fileBytes);
    if (file.line != kScriptFileLine) {
        throw ModelError("signature", 0, "the first line is not \"" + std::string(kScriptFileLine) + "\"");
    }
    std::string json(file.json);
    ScriptFile script;
    detail::readMembers(json.data(), json.size(), file.jsonOffset, &script, detail::opsOf<ScriptFile>(), nullptr);
    return script;
}

std::string writeModel(const Model& model) {
    const std::string& line = model.signature.line;
    // recognizeLine gives an optional, and an empty one equals no kind, so an unrecognised line is
    // refused too. A feed inside the line would move the split and push the rest of the line into
    // the JSON.
    if (line.find('\n') != std::string::npos || recognizeLine(line) != model.signature.kind) {
        throw ModelWriteError("signature: the line does not announce " +
                              std::string(lineKindName(model.signature.kind)));
    }
    return writeDocument(line, model);
}

void writeModelFile(const Model& model, const std::filesystem::path& file) {
    // Comes before the open, which truncates: a model that can't be written leaves the old file as
    // it was.
    const std::string bytes = writeModel(model);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late failure such as a full disk shows in the stream state
    // tested next.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string writeScriptFile(const ScriptFile& script) { return writeDocument(kScriptFileLine, script); }

std::vector<Difference> compareModels(const Model& left, const Model& right) {
    std::vector<Difference> out;
    if (left.signature.kind != right.signature.kind) {
        out.push_back({"signature.kind", std::string(lineKindName(left.signature.kind)),
                       std::string(lineKindName(right.signature.kind))});
    }
    if (left.signature.line != right.signature.line) {
        out.push_back(
            {"signature.line", detail::shortText(left.signature.line), detail::shortText(right.signature.line)});
    }
    detail::MemberComparer(out).compare("$", left, right);
    return out;
}

std::vector<Difference> compareScripts(const Script& left, const Script& right) {
    std::vector<Difference> out;
    detail::MemberComparer(out).compare("$", left, right);
    return out;
}

namespace detail {

std::string shortText(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string out = "\"";
    for (char c : text.substr(0, kShown)) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters. Byte 0x1A comes out as \x1a: shifted right by 4 it is 1, masked with 15 it
        // is 10, the digit a.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out.append("\\x").push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        } else {
            out.push_back(c);
        }
    }
    // The limit counts input bytes, so escapes can make the text longer than 40. The dots stand
    // outside the quotes to show they are no part of it.
    out.append(text.size() > kShown ? "\"..." : "\"");
    return out;
}

}  // namespace detail
}  // namespace ostrel::model

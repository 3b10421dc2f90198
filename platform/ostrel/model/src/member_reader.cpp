/*
 * Parses JSON in place and stores each value directly in its typed target. readMembers runs
 * RapidJSON's reader, which calls MemberHandler for each token; the handler uses the frame stack
 * in ReadState to find the target and its TypeOps, and the read functions check and store the
 * value. Frames are pushed by open, directed by Key and popped by close, so the stack mirrors the
 * open containers. Failures leave as a ModelError with path and offset, by which time the target
 * may be partly filled.
 */
#include "member_reader.h"

#include "base64.h"
#include "tesk/kernel_file.h"

namespace ostrel::model::detail {

// An array's count has already moved past the element being read, hence the count - 1. For an
// array "list" with count 3 the result is "$.list[2]", with nextElement "$.list[3]" and with
// atContainer "$.list".
std::string ReadState::path(bool atContainer, bool nextElement) const {
    std::string out = "$";
    const std::size_t n = frames.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Frame& f = frames[i];
        if (atContainer && i + 1 == n) {
            break;
        }
        if (f.ops->shape == TypeOps::Object) {
            // No member is set before an object's first key or after an unknown one; the path then
            // ends at the object.
            if (f.field) out.append(".").append(f.field->name);
        } else if (nextElement && i + 1 == n) {
            out.append("[").append(std::to_string(f.count)).append("]");
        } else if (f.count > 0) {
            out.append("[").append(std::to_string(f.count - 1)).append("]");
        }
    }
    return out;
}

void readBool(void* target, const Token& token, ReadState& state, const Bounds*) {
    expectKind(token, Token::Flag, "true or false", state);
    *static_cast<bool*>(target) = token.flag;
}

void readString(void* target, const Token& token, ReadState& state, const Bounds*) {
    expectKind(token, Token::Text, "a string", state);
    // Checked before the copy; a string of exactly the limit still passes.
    if (token.text.size() > Limits::kStringBytes)
        state.fail("string longer than " + std::to_string(Limits::kStringBytes) + " bytes");
    static_cast<std::string*>(target)->assign(token.text);
}

void readFileName(void* target, const Token& token, ReadState& state, const Bounds*) {
    expectKind(token, Token::Text, "a file name", state);
    const std::string_view name = token.text;
    // The length of 4 is given because the set ends in a NUL, at which a plain literal would be
    // cut off. Two dots are refused anywhere, so "a..b" fails too.
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos ||
        name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos || name.size() > 255) {
        state.fail("a file name without separators or \"..\" expected");
    }
    static_cast<FileName*>(target)->text.assign(name);
}

void readKernelData(void* target, const Token& token, ReadState& state, const Bounds*) {
    expectKind(token, Token::Text, "base64 kernel file data", state);
    // Estimates the decoded size before any decoding, at three bytes for every four characters: 8
    // characters count as 6 bytes.
    if (token.text.size() / 4 * 3 > Limits::kKernelBytes) state.fail("kernel file data larger than the limit");
    auto& bytes = static_cast<KernelData*>(target)->bytes;
    if (!decodeBase64(token.text, bytes)) state.fail("malformed base64");
    kernel_file_header header;
    // The header is read only to prove that the bytes start like kernel data; its content is
    // dropped.
    const outcome head = api_get_file_header(bytes.data(), bytes.size(), header);
    if (!head.ok()) {
        const error_info_base* info = head.get_error_info();
        state.fail(std::string("not kernel file data: ") + (info ? info->error_message() : std::string("bad head")));
    }
}

// Claims the place for the next value and so must run once per value: it marks the root as taken,
// makes an optional member present or adds an array element.
MemberHandler::Slot MemberHandler::nextSlot() {
    if (m_state.frames.empty()) {
        if (m_rootTaken) m_state.fail("more than one document");
        m_rootTaken = true;
        return {m_root, &m_rootOps, nullptr};
    }
    ReadState::Frame& f = m_state.frames.back();
    if (f.ops->shape == TypeOps::Object) {
        // Key has set the member by now, since JSON has a key before each value in an object and
        // an unknown key throws.
        const Field& field = *f.field;
        return {field.prepare(static_cast<char*>(f.target) + field.offset), &field.ops(),
                field.bounds ? &*field.bounds : nullptr};
    }
    // The pointer may go stale when the list grows for its next element. That is no trouble, as
    // the current element is finished by then.
    void* element = f.ops->element(f.target, f.count, m_state);
    ++f.count;
    // Elements inherit the bounds of the array's member, and open hands them on to nested arrays.
    return {element, &f.ops->elementOps(), f.bounds};
}

bool MemberHandler::scalar(const Token& token) {
    if (!m_state.frames.empty()) {
        ReadState::Frame& f = m_state.frames.back();
        // Short cut for arrays of scalars. The element reader advances the count itself, so
        // nextSlot must not run as well.
        if (f.ops->scalarElement) {
            f.ops->scalarElement(f.target, f.count, token, m_state, f.bounds);
            return true;
        }
    }
    const Slot slot = nextSlot();
    if (slot.ops->shape != TypeOps::Scalar) m_state.fail(std::string("expected ") + slot.ops->expected);
    slot.ops->scalar(slot.target, token, m_state, slot.bounds);
    return true;
}

bool MemberHandler::scalarWrongType() {
    // Null fits no type, not even an optional member. The slot is taken so that the error names
    // the right place and the expected type.
    const Slot slot = nextSlot();
    m_state.fail(std::string("expected ") + slot.ops->expected);
}

bool MemberHandler::open(TypeOps::Shape shape) {
    m_state.atBracket = true;
    const Slot slot = nextSlot();
    if (slot.ops->shape != shape) m_state.fail(std::string("expected ") + slot.ops->expected);
    // Checked before the push and before the reader descends, so there are never more than
    // kNesting frames.
    if (m_state.frames.size() >= Limits::kNesting) {
        m_state.fail("nested deeper than " + std::to_string(Limits::kNesting) + " levels");
    }
    // The push may move the frames in memory; Slot holds copied pointers and no reference to a
    // frame, so it stays valid.
    m_state.frames.push_back({slot.target, slot.ops, nullptr, 0, 0, slot.bounds});
    if (slot.ops->recordsOffset) {
        // Needs the new frame on the stack, which path(true) leaves out, and atBracket still set,
        // so that the offset is that of the opening bracket.
        m_state.offsets.emplace(m_state.path(true), m_state.offset());
    }
    m_state.atBracket = false;
    return true;
}

bool MemberHandler::Key(const char* text, rapidjson::SizeType length, bool) {
    ReadState::Frame& f = m_state.frames.back();
    const std::string_view name(text, length);
    const FieldTable& table = f.ops->fields();
    std::size_t index = f.nextField;
    // Tries the member after the last one first and searches the table only on a miss; find then
    // sets index. After a jump to index 4, index 5 is tried next.
    const Field* field = index < table.fields.size() && table.fields[index].name == name ? &table.fields[index]
                                                                                         : table.find(name, index);
    if (!field) {
        // Cleared so that path() stops at the object, and the unknown name is appended by hand.
        f.field = nullptr;
        throw ModelError(m_state.path() + "." + std::string(name), m_state.offset(), "unknown member");
    }
    f.field = field;
    // One bit per member. fieldsOf refuses structs with more than 64 members, which keeps the
    // shift in range.
    if ((f.seen >> index) & 1u) m_state.fail("member given twice");
    f.seen |= std::uint64_t{1} << index;
    f.nextField = index + 1;
    return true;
}

bool MemberHandler::close() {
    m_state.atBracket = true;
    ReadState::Frame& f = m_state.frames.back();
    if (f.ops->shape == TypeOps::Array) {
        // Runs while the frame is still on the stack, so that an error has its path. Number
        // vectors are filled here, and fixed arrays check their count: 2 elements for a size of 3
        // fail.
        if (f.ops->closeArray) f.ops->closeArray(f.target, f.count, m_state);
    }
    // Objects are closed without a check for absent members, which keep whatever value the target
    // had.
    m_state.frames.pop_back();
    m_state.atBracket = false;
    return true;
}

void readMembers(char* json, std::size_t size, std::size_t base, void* root, const TypeOps& rootOps,
                 std::unordered_map<std::string, std::size_t>* offsets) {
    std::size_t tokenEnd = 0;
    // The stream and its copies write to tokenEnd, so that variable has to outlive them.
    InPlaceStream stream(json, size, &tokenEnd);
    ReadState state(stream, base);
    MemberHandler handler(state, root, rootOps);
    rapidjson::Reader reader;
    // Numbers must come as text for RawNumber to receive them, and stopping at the end of the
    // document leaves what follows to the loop below.
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag |
                                rapidjson::kParseValidateEncodingFlag | rapidjson::kParseStopWhenDoneFlag;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, handler);
    // The handler throws its own errors and never returns false, so what arrives here comes from
    // the JSON syntax or encoding.
    if (result.IsError()) {
        throw ModelError(state.path(false, true), base + result.Offset(), rapidjson::GetParseError_En(result.Code()));
    }
    // The stream answers NUL at its end and at a NUL byte alike: only the length tells them
    // apart, so every byte after the document must be white space.
    for (std::size_t at = stream.Tell(); at < size; ++at) {
        const char c = json[at];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            throw ModelError("$", base + at, "bytes after the document");
        }
    }
    // Handed over only after the whole text has passed; a null pointer means the caller doesn't
    // want the offsets.
    if (offsets) *offsets = std::move(state.offsets);
}

}  // namespace ostrel::model::detail

/*
 * Translates between the JSON text of WebSocket frames and the structures used for calls,
 * subscriptions and messages. ParseClientFrame checks depth, then syntax, then the type, and gives
 * a BadFrame with an error text when a check fails. Outgoing frames are built by passing a
 * function to Frame, which supplies the surrounding object. A call's id is kept as JSON text from
 * ParseCall on, so ResultFrame and ErrorFrame can write it back as the integer or text it was.
 */
#include "nimbrel/WireFormat.h"

#include <optional>
#include <string>

#include <boost/beast/core/detail/base64.hpp>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "TextUtf8.h"

namespace NB::wire {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
// The iterative flag keeps the parser from recursing on nested input, and the encoding flag makes
// invalid UTF-8 a parse error.
constexpr auto kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;

// Frames and results nest no deeper than this; the writer and the library's own JSON
// readers recurse, so a deeper text is refused before anyone walks it.
constexpr int kMaxDepth = 128;

// Counts open brackets outside strings without parsing: [[1],[2]] peaks at 2. Whether brackets
// match is left to the parse that both callers run next.
bool DepthWithinLimit(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxDepth) {
                return false;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// The writer refuses values JSON has no text for (a number read as infinity) and stops
// there; nothing when it did, so a cut-short text never passes for the value.
std::optional<std::string> Write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    if (!value.Accept(writer)) {
        return std::nullopt;
    }
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Tells a missing member, which gives a null pointer, from one whose value is JSON null. ParseCall
// accepts both for args but refuses a null library.
const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string StringOf(const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

BadFrame Bad(std::string idJSON, std::string error) { return BadFrame{std::move(idJSON), std::move(error)}; }

// The id is read before the rest so that later errors can carry it and the client can match them
// to its call.
ClientFrame ParseCall(const rapidjson::Value& root) {
    const auto* id = Member(root, "id");
    // The integer must fit 64 bits, signed or unsigned; 1.5 and true are refused.
    if (!id || !(id->IsString() || id->IsInt64() || id->IsUint64())) {
        return Bad({}, "A call needs an \"id\" that is an integer or a text");
    }
    CallFrame frame;
    frame.idJSON = Write(*id).value_or(std::string());  // a text or an integer always writes
    CallRequest& req = frame.request;

    const auto* function = Member(root, "function");
    if (!function || !function->IsString() || function->GetStringLength() == 0) {
        return Bad(frame.idJSON, "A call needs a non-empty text \"function\"");
    }
    req.function = StringOf(*function);

    const auto* object = Member(root, "object");
    const auto* ns = Member(root, "namespace");
    const auto* library = Member(root, "library");
    if ((object && !object->IsString()) || (ns && !ns->IsString()) || (library && !library->IsString())) {
        return Bad(frame.idJSON, "\"object\", \"namespace\" and \"library\" must be texts");
    }
    if (library && (object || ns)) {
        return Bad(frame.idJSON, "A call names either a \"library\" or a \"namespace\", not both");
    }
    // By now a library stands alone if there is one. The object has to be tested before ns, since
    // a call of an object's function carries both.
    if (library) {
        req.kind = CallKind::LibraryFunction;
        req.scope = StringOf(*library);
    } else if (object) {
        if (!ns) {
            return Bad(frame.idJSON, "A call of an object's function needs its \"namespace\"");
        }
        req.kind = CallKind::ObjectFunction;
        req.scope = StringOf(*ns);
        req.objectID = StringOf(*object);
    } else if (ns) {
        req.kind = CallKind::RemoteFunction;
        req.scope = StringOf(*ns);
    } else {
        return Bad(frame.idJSON, "A call needs an \"object\" with its \"namespace\", a \"namespace\" or a \"library\"");
    }

    const auto* args = Member(root, "args");
    if (!args || args->IsNull()) {
        // Missing and null args both become an empty object, so a handler can parse the arguments
        // without a special case.
        req.arguments = "{}";
    } else if (args->IsObject()) {
        std::optional<std::string> arguments = Write(*args);
        if (!arguments) {
            return Bad(frame.idJSON, "\"args\" hold a number beyond the range of a double");
        }
        req.arguments = std::move(*arguments);
    } else {
        return Bad(frame.idJSON, "\"args\" must be a JSON object");
    }
    return frame;
}

template <class Fn>
std::string Frame(Fn&& body) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    // The body writes keys and values in pairs and must not close the object itself.
    body(writer);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

void Key(Writer& w, const char* key) { w.Key(key); }

// Reads a JSON text given by the library as one value; empty text is null. False when
// the text is not one JSON value.
bool ReadRawJSON(const std::string& json, rapidjson::Document& doc) {
    if (json.empty()) {
        doc.SetNull();
        return true;
    }
    if (!DepthWithinLimit(json)) {
        return false;
    }
    doc.Parse<kParseFlags>(json.data(), json.size());
    return !doc.HasParseError();
}

}  // namespace

ClientFrame ParseClientFrame(std::string_view text) {
    if (!DepthWithinLimit(text)) {
        return Bad({}, "The frame nests too deeply");
    }
    rapidjson::Document doc;
    doc.Parse<kParseFlags>(text.data(), text.size());
    if (doc.HasParseError()) {
        return Bad({}, std::string("The frame is not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsObject()) {
        return Bad({}, "The frame is not a JSON object");
    }
    const auto* type = Member(doc, "type");
    if (!type || !type->IsString()) {
        return Bad({}, "The frame has no text \"type\"");
    }
    std::string_view kind(type->GetString(), type->GetStringLength());
    if (kind == "call") {
        return ParseCall(doc);
    }
    // Errors here carry no id, even if the frame had one; ParseCall alone returns it.
    if (kind == "subscribe" || kind == "unsubscribe") {
        const auto* target = Member(doc, "target");
        if (!target || !target->IsString() || target->GetStringLength() == 0) {
            return Bad({}, "A subscription needs a non-empty text \"target\"");
        }
        return SubscribeFrame{StringOf(*target), kind == "subscribe"};
    }
    return Bad({}, "Unknown frame type '" + std::string(kind) + "'");
}

std::string HelloFrame(const std::string& clientID) {
    return Frame([&](Writer& w) {
        Key(w, "type");
        w.String("hello");
        Key(w, "clientID");
        detail::WriteText(w, clientID);
    });
}

// The result text is parsed and written again rather than pasted in, so broken text such as {oops
// becomes a failed outcome and not a broken frame.
std::string ResultFrame(const std::string& idJSON, const CallOutcome& outcome) {
    const CallOutcome* o = &outcome;
    rapidjson::Document result;
    // Owns the replacement outcome that o may point to while the frame is written.
    CallOutcome refused;
    if (!ReadRawJSON(outcome.result, result)) {
        refused = CallOutcome::Failure("The call handler gave a result that is not JSON");
        o = &refused;
        result.SetNull();
    }
    bool resultWritten = true;
    std::string frame = Frame([&](Writer& w) {
        Key(w, "type");
        w.String("result");
        Key(w, "id");
        // idJSON is already JSON, quotes included for a text, so it goes in raw; String would
        // quote it twice.
        w.RawValue(idJSON.data(), idJSON.size(), rapidjson::kStringType);
        Key(w, "ok");
        w.Bool(o->ok);
        if (!o->ok) {
            Key(w, "error");
            detail::WriteText(w, o->error);
        }
        Key(w, "result");
        // Accept stops at a number it cannot write and leaves the frame cut short, so the flag is
        // checked before the frame is used.
        resultWritten = result.Accept(w);
    });
    if (!resultWritten) {
        // The result read as a value the writer refuses (a number beyond a double).
        return ResultFrame(idJSON, CallOutcome::Failure("The call handler gave a result that is not JSON"));
    }
    return frame;
}

std::string ErrorFrame(const std::string& idJSON, const std::string& error) {
    return Frame([&](Writer& w) {
        Key(w, "type");
        w.String("error");
        // An empty idJSON leaves the key out, since a key with nothing behind it would break the
        // JSON.
        if (!idJSON.empty()) {
            Key(w, "id");
            w.RawValue(idJSON.data(), idJSON.size(), rapidjson::kStringType);
        }
        Key(w, "error");
        detail::WriteText(w, error);
    });
}

std::string EventFrame(const Message& message) {
    return Frame([&](Writer& w) {
        Key(w, "type");
        w.String("event");
        Key(w, "event");
        detail::WriteText(w, message.event);
        if (message.target) {
            Key(w, "target");
            detail::WriteText(w, *message.target);
        }
        Key(w, "params");
        w.StartObject();
        // The parameters are walked twice because texts and buffers go into separate objects, and
        // the writer has to finish one before it starts the other.
        for (const auto& p : message.parameters) {
            if (p.kind == MessageParameter::Kind::String) {
                detail::WriteText(w, p.key);
                detail::WriteText(w, p.bytes);
            }
        }
        w.EndObject();
        Key(w, "buffers");
        w.StartObject();
        namespace b64 = boost::beast::detail::base64;
        for (const auto& p : message.parameters) {
            if (p.kind == MessageParameter::Kind::Buffer) {
                detail::WriteText(w, p.key);
                std::string encoded(b64::encoded_size(p.bytes.size()), '\0');
                // encode returns the number of characters written and the text is cut to it: 5
                // bytes give 8 characters, padding included.
                encoded.resize(b64::encode(encoded.data(), p.bytes.data(), p.bytes.size()));
                w.String(encoded.data(), static_cast<rapidjson::SizeType>(encoded.size()));
            }
        }
        w.EndObject();
    });
}

}  // namespace NB::wire

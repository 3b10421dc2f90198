/*
 * Writes one finished conversion as a single "convert" journal line, taking what it needs from a
 * ConvertRecord. The record's source, target, options, progress and result become nested JSON
 * values, written in a fixed order by a callback that recordLine hands its writer to. The two
 * helpers append to an object the caller has already opened and never close it.
 */
#include "convert_journal.h"

#include "journal_line.h"

#include <utf8.h>

#include <iterator>

namespace ostrel::connect::detail {
namespace {

using Writer = quarn::journal::LineWriter;

// The size is passed along with the pointer, so a value holding a zero byte is written whole
// instead of ending there.
void text(Writer& writer, const char* name, const std::string& value) {
    writer.Key(name);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

// Adds "kind" and, for the five listed types, "value" to the open object. A value of another type
// gets the kind "none" and no "value" key, so a reader must look at the kind first.
void writeValue(Writer& writer, const QOBIValue& value) {
    writer.Key("kind");
    switch (value.GetType()) {
        case QOBIValue::kTypeInt:
            writer.String("int");
            writer.Key("value");
            writer.Int(value.GetInt());
            return;
        case QOBIValue::kTypeDouble:
            writer.String("double");
            writer.Key("value");
            writer.Double(value.GetDouble());
            return;
        case QOBIValue::kTypeString:
            writer.String("text");
            text(writer, "value", value.GetString());
            return;
        case QOBIValue::kTypeWString: {
            writer.String("wideText");
            // Each wchar_t is taken as one whole code point, because the conversion reads UTF-32.
            const std::wstring wide = value.GetWString();
            std::string narrow;
            utf8::utf32to8(wide.begin(), wide.end(), std::back_inserter(narrow));
            text(writer, "value", narrow);
            return;
        }
        case QOBIValue::kTypeBool:
            writer.String("flag");
            writer.Key("value");
            writer.Bool(value.GetBool());
            return;
        default: writer.String("none");
    }
}

}  // namespace

void journalConvert(const ConvertRecord& record) {
    if (!quarn::journal::enabled()) return;
    quarn::journal::recordLine("convert", [&](Writer& writer) {
        text(writer, "call", "QOBIConverter::Convert");
        writer.Key("source");
        writer.StartObject();
        text(writer, "kind", record.sourceKind);
        text(writer, "path", record.source);
        writer.EndObject();
        writer.Key("target");
        writer.StartObject();
        text(writer, "kind", record.targetKind);
        text(writer, "path", record.target);
        writer.EndObject();
        writer.Key("options");
        writer.StartArray();
        // Options that were never set and options set but empty both give an empty array.
        if (record.options != nullptr) {
            for (const QOBIOptions::Entry& entry : record.options->Entries()) {
                writer.StartObject();
                text(writer, "name", entry.name);
                writeValue(writer, entry.value);
                writer.EndObject();
            }
        }
        writer.EndArray();
        writer.Key("callback");
        writer.Bool(record.callback);
        writer.Key("fractions");
        writer.StartArray();
        for (double fraction : record.fractions) writer.Double(fraction);
        writer.EndArray();
        writer.Key("aborted");
        writer.Bool(record.aborted);
        writer.Key("mainThread");
        // Goes by the journal's name for the calling thread, so it holds for the thread that runs
        // the conversion.
        writer.Bool(quarn::journal::threadName() == "main");
        writer.Key("result");
        writer.StartObject();
        writer.Key("code");
        writer.Uint(record.result.GetErrorCode());
        writer.Key("criticity");
        writer.Uint(record.result.GetCriticity());
        text(writer, "message", record.result.GetMessage());
        writer.EndObject();
    });
}

}  // namespace ostrel::connect::detail

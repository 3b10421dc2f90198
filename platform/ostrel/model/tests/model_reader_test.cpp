/*
 * Reads one small valid document and many altered copies of it, and checks the resulting model or
 * the exact error. Each altered copy is made by swapping a piece of text, so a test shows just
 * what differs from the valid file. Errors are judged by three things: the path of the member, a
 * fragment of the message and the byte offset, which counts from the start of the file with the
 * signature line included. Further tests build large or deep input in code to reach the limits on
 * nesting and assembly depth.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ostrel/model/model_io.h"

namespace ostrel::model {
namespace {

// Reference 1 is an assembly that places reference 2, the root places reference 1, and the one
// part entry belongs to reference 2. The altered copies depend on this exact spelling and on the
// order of members, so a change here can make their search texts miss or match elsewhere.
const std::string kValid =
    "VELKOR-V5 PRODUCT\n"
    R"({"structure":{"references":[{"id":1,"name":"A","part":false,"instances":[{"name":"a1","target":2}]},)"
    R"({"id":2,"name":"P","file":"p.vlkpart"}],"roots":[{"name":"r","target":1,"alpha":7}]},)"
    R"("parts":[{"reference":2,"visualization":{"scene":[{"leaf":{"faces":[{"vertices":[0.5,1,2]}]}}]}}]})";

// Replaces the first match alone, so the search text must be long enough to find the right place.
// A text that is not found fails the test at once; otherwise the case would go on with the
// unaltered valid file.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Gives a balanced text: two levels make {"children":[{"children":[]}]}.
std::string nestedChildren(int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"children":[)";
        close += "]}";
    }
    return open + close;
}

TEST(ModelReader, ReadsTheValidFileCompletely) {
    const Model model = readModel(kValid);
    EXPECT_EQ(model.signature.kind, LineKind::VelkorV5Product);
    // Fatal, because the checks that follow index both references.
    ASSERT_EQ(model.structure.references.size(), 2u);
    EXPECT_FALSE(model.structure.references[0].part);
    EXPECT_EQ(model.structure.references[0].instances.at(0).target, 2u);
    EXPECT_EQ(model.structure.references[1].file->text, "p.vlkpart");
    EXPECT_EQ(model.structure.roots.at(0).alpha, 7);
    EXPECT_FALSE(model.structure.roots[0].rgb.has_value());
    const auto& vertices = model.parts.at(0).visualization.scene.at(0).leaf->faces.at(0).vertices;
    // An exact comparison works because 0.5, 1 and 2 have exact 32-bit float values.
    EXPECT_EQ(vertices, (std::vector<float>{0.5f, 1, 2}));
    // Missing members keep their defaults.
    EXPECT_EQ(model.version, kModelVersion);
    EXPECT_EQ(model.units, 4);
    EXPECT_EQ(model.structure.roots[0].matrix, kIdentity3d);
}

TEST(ModelReader, MembersInAnyOrderReadAsInTheirListOrder) {
    const std::string reordered = replaced(
        replaced(kValid, R"({"name":"r","target":1,"alpha":7})", R"({"alpha":7,"target":1,"name":"r"})"),
        R"({"id":2,"name":"P","file":"p.vlkpart"})", R"({"file":"p.vlkpart","id":2,"name":"P"})");
    EXPECT_TRUE(compareModels(readModel(kValid), readModel(reordered)).empty());
    // The second alpha is separated from the first by another member, so comparing each name with
    // the one just before it would not be enough to find the repeat.
    EXPECT_THROW(readModel(replaced(reordered, R"("alpha":7,)", R"("alpha":7,"name":"x","alpha":8,)")), ModelError);
}

// Each bad file gives one error: the member's path and the byte offset, just past the
// offending value (or where the offending object begins, for checks of the whole structure).
TEST(ModelReader, BadFilesGiveTheirErrorWithPathAndOffset) {
    // The path must match whole, while message is a fragment to be found in the error's text. For
    // the truncated case, 60 bytes are the 18 of the signature line with its newline plus 42 of
    // JSON, which end right after "name" in the first reference. The reader therefore knows the
    // member but finds no colon, and the offset is the end of the file.
    const struct {
        const char* what;
        std::string file;
        std::string path;
        std::string message;
        std::string offsetMarker;  // the offset is where this text ends in the file ...
        bool markerStart = false;  // ... or where it begins
    } cases[] = {
        {"not JSON", "VELKOR-V4\n{nope", "$", "Missing a name", "VELKOR-V4\n{"},
        {"truncated JSON", kValid.substr(0, 60), "$.structure.references[0].name", "Missing a colon",
         kValid.substr(0, 60)},
        {"no signature line", R"({"version":1})", "signature", "no signature line", R"({"version":1})"},
        {"a line of no format", "HELLO\n{}", "signature", "no format", "", true},
        {"wrong type", replaced(kValid, R"("name":"A")", R"("name":5)"), "$.structure.references[0].name",
         "expected a string", R"("name":5)"},
        {"object for a number", replaced(kValid, R"("alpha":7)", R"("alpha":{})"), "$.structure.roots[0].alpha",
         "expected an integer", R"("alpha":)"},
        {"null", replaced(kValid, R"("alpha":7)", R"("alpha":null)"), "$.structure.roots[0].alpha",
         "expected an integer", R"("alpha":null)"},
        {"16-bit channel out of range", replaced(kValid, R"("alpha":7)", R"("alpha":65536)"),
         "$.structure.roots[0].alpha", "out of range", R"("alpha":65536)"},
        {"negative unsigned", replaced(kValid, R"("target":1,)", R"("target":-1,)"), "$.structure.roots[0].target",
         "out of range", R"("target":-1)"},
        {"fraction for an integer", replaced(kValid, R"("alpha":7)", R"("alpha":7.0)"), "$.structure.roots[0].alpha",
         "expected an integer", R"("alpha":7.0)"},
        {"id below its bounds", replaced(kValid, R"("id":1,)", R"("id":0,)"), "$.structure.references[0].id",
         "out of range 1 to", R"("id":0)"},
        {"float out of range", replaced(kValid, "[0.5,1,2]", "[0.5,1e39,2]"),
         "$.parts[0].visualization.scene[0].leaf.faces[0].vertices[1]", "32-bit float", "[0.5,1e39"},
        {"not finite", replaced(kValid, "[0.5,1,2]", "[0.5,1,2e400]"),
         "$.parts[0].visualization.scene[0].leaf.faces[0].vertices[2]", "too big", "[0.5,1,"},
        {"not finite for a double", replaced(kValid, R"("name":"r")", R"("translation":[0,0,1e309],"name":"r")"),
         "$.structure.roots[0].translation[2]", "too big", "[0,0,"},
        {"NaN literal", replaced(kValid, "[0.5,1,2]", "[0.5,NaN,2]"),
         "$.parts[0].visualization.scene[0].leaf.faces[0].vertices[1]", "Invalid value", "[0.5,"},
        {"unknown member", replaced(kValid, R"("alpha":7)", R"("alfa":7)"), "$.structure.roots[0].alfa",
         "unknown member", R"("alfa")"},
        {"member given twice", replaced(kValid, R"("alpha":7)", R"("alpha":7,"alpha":8)"), "$.structure.roots[0].alpha",
         "twice", R"("alpha":7,"alpha")"},
        {"version from the future", replaced(kValid, R"({"structure")", R"({"version":2,"structure")"), "$.version",
         "out of range 1 to 1", R"("version":2)"},
        {"fixed array too short", replaced(kValid, R"("alpha":7)", R"("matrix":[1,0,0,0,1,0,0,0])"),
         "$.structure.roots[0].matrix", "9 elements", R"(0,0,0,1,0,0,0)"},
        {"fixed array too long", replaced(kValid, R"("alpha":7)", R"("translation":[1,2,3,4])"),
         "$.structure.roots[0].translation", "3 elements", R"([1,2,3,4)"},
        {"duplicate reference id", replaced(kValid, R"({"id":2,"name":"P")", R"({"id":1,"name":"P")"),
         "$.structure.references[1].id", "twice", R"({"id":1,"name":"P")", true},
        {"dangling instance target", replaced(kValid, R"("target":2)", R"("target":9)"),
         "$.structure.references[0].instances[0].target", "no reference", R"({"name":"a1")", true},
        {"dangling root target", replaced(kValid, R"("target":1,)", R"("target":3,)"), "$.structure.roots[0].target",
         "no reference", R"({"name":"r")", true},
        {"part data of no reference", replaced(kValid, R"("reference":2)", R"("reference":5)"), "$.parts[0].reference",
         "no reference", R"({"reference":5)", true},
        {"annotation set of no reference",
         replaced(kValid, R"("reference":2)", R"("reference":2,"pmi":{"sets":[{"reference":7}]})"),
         "$.parts[0].pmi.sets[0].reference", "no reference", R"({"reference":7})", true},
        {"root annotation set of no reference",
         replaced(kValid, R"("parts")", R"("rootPmi":{"sets":[{},{"reference":3}]},"parts")"),
         "$.rootPmi.sets[1].reference", "no reference", R"({"reference":3})", true},
        {"an assembly containing itself",
         replaced(kValid, R"({"id":2,"name":"P","file":"p.vlkpart"})",
                  R"({"id":2,"name":"P","instances":[{"name":"loop","target":1}]})"),
         "$.structure.references[1].instances[0].target", "contains itself", R"({"name":"loop")", true},
        {"nesting past the limit", replaced(kValid, R"([{"leaf")", "[" + nestedChildren(60) + R"(,{"leaf")"),
         "$.parts[0].visualization.scene[0]" +
             [] {
                 // The six are the document, the parts list, the part, the visualization, the
                 // scene list and the node. Were the limit 20, (20 - 6) / 2 = 7 levels would fit,
                 // and the list opened in the next one would be container 21, so the path ends in
                 // a list without an index. The formula holds for an even limit; with an odd one
                 // the refused container would be an object. The 60 levels in the file need 126
                 // containers, so the limit must stay below that for this case.
                 std::string p;
                 // Six containers lead to scene[0]; each level below adds an array and an object.
                 for (std::size_t i = 0; i < (Limits::kNesting - 6) / 2; ++i) p += ".children[0]";
                 return p + ".children";
             }(),
         "nested deeper", ""},
        {"bad base64", replaced(kValid, R"("reference":2)", R"("reference":2,"bodies":[{"kernel":"ab!d"}])"),
         "$.parts[0].bodies[0].kernel", "malformed base64", R"("ab!d")"},
        {"base64 with stray padding bits",
         replaced(kValid, R"("reference":2)", R"("reference":2,"bodies":[{"kernel":"QR=="}])"),
         "$.parts[0].bodies[0].kernel", "malformed base64", R"("QR==")"},
        {"bad kernel head",
         replaced(kValid, R"("reference":2)", R"("reference":2,"bodies":[{"kernel":"aGVsbG8gd29ybGQh"}])"),
         "$.parts[0].bodies[0].kernel", "not kernel file data", R"("aGVsbG8gd29ybGQh")"},
        {"file name with a separator", replaced(kValid, "p.vlkpart", "sub/p.vlkpart"), "$.structure.references[1].file",
         "file name", R"("sub/p.vlkpart")"},
        {"file name with a backslash", replaced(kValid, "p.vlkpart", R"(sub\\p.vlkpart)"),
         "$.structure.references[1].file", "file name", R"(p.vlkpart")"},
        {"file name with ..", replaced(kValid, "p.vlkpart", "..p.vlkpart"), "$.structure.references[1].file",
         "file name", R"("..p.vlkpart")"},
        {"bytes after the document", kValid + " x", "$", "after the document", kValid + " ", false},
        {"NUL after the document", kValid + std::string(1, '\0') + "{}", "$", "after the document", kValid, false},
        {"invalid UTF-8", replaced(kValid, R"("name":"A")", "\"name\":\"A\xC3(\""), "$.structure.references[0].name",
         "encoding", ""},
    };
    for (const auto& c : cases) {
        // The read must throw. Coming back normally is recorded as a failure, and the loop goes on
        // to the next case.
        try {
            readModel(c.file);
            ADD_FAILURE() << c.what << ": read without error";
        } catch (const ModelError& e) {
            EXPECT_EQ(e.path(), c.path) << c.what << ": " << e.what();
            EXPECT_NE(e.message().find(c.message), std::string::npos) << c.what << ": " << e.what();
            // An empty marker leaves the offset unchecked, unless markerStart is set, in which
            // case the offset must be 0.
            if (!c.offsetMarker.empty()) {
                const std::size_t at = c.file.find(c.offsetMarker);
                // A marker that does not occur in its file is a mistake in the table, and it ends
                // the whole test, not just this case.
                ASSERT_NE(at, std::string::npos) << c.what;
                // The first match counts, so a marker must not occur earlier in the file. In the
                // "not JSON" case the marker is 11 bytes long and starts the file, so the expected
                // offset is 11, where the bad name begins.
                EXPECT_EQ(e.offset(), c.markerStart ? at : at + c.offsetMarker.size()) << c.what << ": " << e.what();
            } else if (c.markerStart) {
                EXPECT_EQ(e.offset(), 0u) << c.what;
            }
        }
    }
}

TEST(ModelReader, AssemblyDeeperThanTheLimitIsRefusedAndOneWithinItReads) {
    // Builds a straight line of references, each placing the next and the last placing nothing:
    // with 3 levels, 1 places 2 and 2 places 3. Ids start at 1 because the reader refuses 0.
    const auto chain = [](std::size_t levels) {
        std::string refs;
        for (std::size_t id = 1; id <= levels; ++id) {
            refs += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id);
            if (id < levels) refs += R"(,"instances":[{"target":)" + std::to_string(id + 1) + "}]";
            refs += "}";
        }
        return "VELKOR-V5 PRODUCT\n"
               R"({"structure":{"references":[)" +
               refs + R"(],"roots":[{"target":1}]}})";
    };
    // Checks both sides of the boundary: exactly the limit reads, one level more is refused.
    EXPECT_NO_THROW(readModel(chain(Limits::kAssemblyDepth)));
    try {
        readModel(chain(Limits::kAssemblyDepth + 1));
        ADD_FAILURE() << "read without error";
    } catch (const ModelError& e) {
        // Depth is measured down from a root, so the error names the root's target and not the
        // deepest instance.
        EXPECT_EQ(e.path(), "$.structure.roots[0].target");
        EXPECT_NE(e.message().find("deeper"), std::string::npos) << e.what();
    }
}

// Hostile nesting far past the limit, in a member that takes nesting (scene children) and in
// one that takes none, stops at the limit: the error, not the stack, ends the read.
TEST(ModelReader, NestingFarPastTheLimitStopsAtTheLimit) {
    // Far more levels than a parser calling itself once per level could be expected to survive on
    // an ordinary stack.
    const std::size_t levels = 1000000;
    std::string deepChildren;
    deepChildren.reserve(levels * 14);
    for (std::size_t i = 0; i < levels; ++i) deepChildren += R"({"children":[)";
    // These brackets stand where a number belongs, and like the children above they are not
    // closed, so the read has to stop inside them.
    const std::string deepArrays(levels, '[');
    for (const std::string& file :
         {replaced(kValid, R"([{"leaf")", "[" + deepChildren), replaced(kValid, "[0.5,1,2]", "[0.5," + deepArrays)}) {
        try {
            readModel(file);
            ADD_FAILURE() << "read without error";
        } catch (const ModelError& e) {
            // Measured from the first byte after the signature line. A level of children is 13
            // bytes and two containers, so the limit is reached after about half as many levels as
            // it allows containers. The bound of 28 bytes per allowed container leaves ample room
            // for the text that comes before.
            EXPECT_LT(e.offset(), file.find('\n') + 1 + 2 * Limits::kNesting * 14) << e.what();
        }
    }
}

TEST(ModelReader, NumbersReadExactlyWhereTheFullPrecisionPathWouldMisreadThem) {
    // The three are a zero with a negative exponent, the smallest double above zero and the
    // largest finite double, so rounding in the last bit would show in the exact comparison below.
    const std::string file = replaced(kValid, R"("name":"r","target":1)",
                                      R"("name":"r","target":1,"translation":[0e-55,5e-324,1.7976931348623157e308])");
    const Model model = readModel(file);
    EXPECT_EQ(model.structure.roots[0].translation, (Vec3d{0.0, 5e-324, 1.7976931348623157e308}));
    // This is the largest unsigned 64-bit value with one more digit added, so it must be refused
    // while the digits are read, before any range check of the channel could see a wrapped number.
    EXPECT_THROW(readModel(replaced(kValid, R"("alpha":7)", R"("alpha":184467440737095516157)")), ModelError);
}

// Texts are unescaped over the bytes being read: the caller's bytes stay as given, and a
// file (read over its own buffer) gives the same model, escapes and numbers beside them intact.
TEST(ModelReader, EscapedTextsReadInPlaceLeaveTheCallersBytesAlone) {
    const std::string file = replaced(kValid, R"("name":"A")", R"("name":"a\"b\\c\u00e9\n","storageName":"s\/t")");
    // A separate copy to compare with, since a write through the caller's buffer would change the
    // text in file itself.
    const std::string given = file;
    const Model model = readModel(file);
    EXPECT_EQ(file, given);
    // The escape for é is six bytes in the file and two in UTF-8. The escapes used here all
    // shrink, which is what lets a text be unescaped over its own source.
    EXPECT_EQ(model.structure.references[0].name, "a\"b\\c\xC3\xA9\n");
    EXPECT_EQ(model.structure.references[0].storageName, "s/t");
    EXPECT_EQ(model.parts.at(0).visualization.scene.at(0).leaf->faces.at(0).vertices, (std::vector<float>{0.5f, 1, 2}));

    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("ostrel_model_in_place_" + std::to_string(::getpid()) + ".vlkproduct");
    {
        // The inner scope closes the stream, so the bytes are on file before the read. Binary mode
        // keeps the newline after the signature line as one byte on every platform.
        std::ofstream out(path, std::ios::binary);
        out << file;
    }
    const Model fromFile = readModelFile(path);
    // The model is already in memory, so the file can go before the comparison, whatever that
    // finds.
    std::filesystem::remove(path);
    EXPECT_TRUE(compareModels(model, fromFile).empty());
}

TEST(ModelReader, ScriptFileNeedsItsOwnLine) {
    const std::string body =
        R"({"script":{"failures":[{"call":"QOBOstTeskPartImporter::Import","nth":2,"errorId":5}]}})";
    const ScriptFile script = readScriptFile(std::string(kScriptFileLine) + "\n" + body);
    ASSERT_EQ(script.script.failures.size(), 1u);
    EXPECT_EQ(script.script.failures[0].nth, 2u);
    // The body is the one that just read well, so the signature line alone causes this refusal.
    EXPECT_THROW(readScriptFile("VELKOR-V4\n" + body), ModelError);
    // The count of calls starts at 1, so an nth of 0 could match no call and is refused.
    EXPECT_THROW(readScriptFile(std::string(kScriptFileLine) + "\n"
                                                               R"({"script":{"failures":[{"nth":0}]}})"),
                 ModelError);
}

}  // namespace
}  // namespace ostrel::model

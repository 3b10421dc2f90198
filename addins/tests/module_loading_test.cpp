// Each module loads with dlopen, exports its marker and entry points by name, and (where it has
// one) builds its module object over a registration table in the library's "zvuom" section.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "kx0group/VLKOMModule.h"

namespace {

// The entry count leaves out the two null markers, so a count of 4 means a table of six slots.
struct ModuleRow {
    const char* library;
    const char* name;
    const char* marker;
    int entries;  // -1: the module has no registration table
};

// The library paths come in as macros. A new module needs a row here, and its count must follow
// its registration table.
const ModuleRow kModules[] = {
    {TRELVANE_LIBRARY, "Trelvane", "CORVANNE_VALDRIC_ZQA2_INTERNAL_Trelvane", 2},
    {QUISKEL_LIBRARY, "Quiskel", "CORVANNE_VALDRIC_ZQA2_INTERNAL_Quiskel", 4},
    {DORNWICK_LIBRARY, "Dornwick", "CORVANNE_VALDRIC_ZQA2_INTERNAL_Dornwick", -1},
};

// Local binding keeps a module's symbols out of the global scope, so lookups go through its own
// handle. The check does not stop the function, since a fatal assertion cannot be used in a
// function that returns a value; callers test the result.
void* load(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);  // kept loaded, as the framework does
    EXPECT_NE(library, nullptr) << dlerror();
    return library;
}

// Address range (relative to the load base) of a named section of an ELF file.
bool sectionRange(const char* path, const char* section, uint64_t& begin, uint64_t& end) {
    // Reads the section headers from the file, because they need not be part of the loaded image.
    // False means an unreadable file, one that is not 64-bit ELF, or no section of that name.
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64) return false;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    in.seekg(static_cast<std::streamoff>(header.e_shoff));
    if (!in.read(reinterpret_cast<char*>(sections.data()), sections.size() * sizeof(Elf64_Shdr))) return false;
    if (header.e_shstrndx >= sections.size()) return false;
    // Section names are offsets into this string table, so it has to be read before any section
    // can be matched.
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    std::vector<char> table(names.sh_size);
    in.seekg(static_cast<std::streamoff>(names.sh_offset));
    if (!in.read(table.data(), static_cast<std::streamsize>(table.size()))) return false;
    for (const auto& s : sections) {
        if (s.sh_name < table.size() && std::strcmp(&table[s.sh_name], section) == 0) {
            // Takes the section's address in memory, not its offset in the file, because the
            // caller compares it with a loaded pointer.
            begin = s.sh_addr;
            end = s.sh_addr + s.sh_size;
            return true;
        }
    }
    return false;
}

TEST(AddinLoading, EachModuleExportsItsMarkerReturningOne) {
    for (const auto& row : kModules) {
        SCOPED_TRACE(row.name);
        void* library = load(row.library);
        ASSERT_NE(library, nullptr);
        auto marker = reinterpret_cast<int (*)()>(dlsym(library, row.marker));
        ASSERT_NE(marker, nullptr) << dlerror();
        EXPECT_EQ(marker(), 1);
        // Another module's marker is not found in this one.
        for (const auto& other : kModules) {
            // Rows are compared by address, which skips the module's own marker.
            if (&other != &row) {
                // A lookup through a handle also searches the library's dependencies, so this also
                // fails if one module links to another.
                EXPECT_EQ(dlsym(library, other.marker), nullptr);
            }
        }
    }
}

TEST(AddinLoading, ProductLoaderHelperIsFoundByNameAndIsTheSameEveryTime) {
    void* library = load(DORNWICK_LIBRARY);
    ASSERT_NE(library, nullptr);
    void* symbol = dlsym(library, "getProductLoaderPLMHelper");
    ASSERT_NE(symbol, nullptr) << dlerror();
    EXPECT_EQ(dlsym(library, "getProductLoaderPLMHelper"), symbol);
    // The return type is left as an untyped pointer, as the test compares addresses and does not
    // call the helper.
    auto get = reinterpret_cast<void* (*)()>(symbol);
    void* first = get();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(get(), first);
    EXPECT_EQ(get(), first);
}

TEST(AddinLoading, ModulesBuildTheirModuleObjectOverATableInTheRegistrationSection) {
    for (const auto& row : kModules) {
        SCOPED_TRACE(row.name);
        // The module object is built while its library loads, so the load has to come before the
        // search by name.
        ASSERT_NE(load(row.library), nullptr);
        VLKOMModule* module = VLKOMFramework::FindModule(row.name);
        if (row.entries < 0) {
            EXPECT_EQ(module, nullptr) << "registers nothing";
            continue;
        }
        ASSERT_NE(module, nullptr);
        const VLKOMModuleInfo& info = module->Info();
        // The end pointer addresses the closing marker itself, not the place after it. With four
        // entries the start is slot 0 and the end slot 5, a difference of 4 + 1.
        ASSERT_EQ(info.end - info.start, row.entries + 1);
        EXPECT_EQ(*info.start, nullptr);
        EXPECT_EQ(*info.end, nullptr);

        Dl_info where{};
        // Finds the base address at which the library was loaded, which turns the table's pointer
        // into an offset that can be compared with the section's range.
        ASSERT_NE(dladdr(info.start, &where), 0);
        uint64_t begin = 0, end = 0;
        ASSERT_TRUE(sectionRange(row.library, "zvuom", begin, end));
        auto offset = static_cast<uint64_t>(reinterpret_cast<const char*>(info.start) -
                                            static_cast<const char*>(where.dli_fbase));
        EXPECT_GE(offset, begin);
        // The whole table must fit, markers included: four entries take (4 + 2) * 8 = 48 bytes
        // with 8-byte pointers.
        EXPECT_LE(offset + (row.entries + 2) * sizeof(void*), end);

        auto runs = VLKOMFramework::RunEntries(*module);
        // The number of runs equals the entries without the markers, which shows that the
        // framework skips the null slots.
        ASSERT_EQ(static_cast<int>(runs.size()), row.entries);
        for (const auto& run : runs) EXPECT_EQ(run.returned, module);
    }
}

}  // namespace

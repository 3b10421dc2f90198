#pragma once
// Modeller life cycle, file information and save versions.
//
// Stands in for the modelling kernel's per-thread modeller. Each thread has its own
// modeller: api_start_modeller and api_stop_modeller nest (a start count per thread), and
// kernel calls on a thread without a running modeller fail with tesk::modeller_not_started.
// The file information and the save file version belong to the thread's modeller too; a
// new thread starts with the defaults (no product id, units 1.0, save version = major).
// Records for tests: tesk::testing::callCount of each call, and failures on demand through
// tesk::testing::failCall (tesk/test_hooks.h).
#include <string>

#include "tesk/outcome.h"

namespace tesk {
// This kernel's version; files are written in the save version (default: this major).
inline constexpr int kernel_major_version = 33;
inline constexpr int kernel_minor_version = 0;
// The oldest save version this kernel can write and read.
inline constexpr int oldest_save_version = 20;
}  // namespace tesk

// Starts the calling thread's modeller (nests). `memory_size` is accepted for the caller's
// sake and ignored: this kernel grows its memory on demand.
outcome api_start_modeller(int memory_size);
// Stops one start of the calling thread's modeller; fails when it is not running. When the
// last start is stopped the thread's file information and save version return to defaults.
outcome api_stop_modeller();
// True while the calling thread's modeller runs.
bool is_modeler_started();

// The kernel's version (not the save version).
int get_major_version();
int get_minor_version();

// Chooses the version later saves on this thread are written in: from
// tesk::oldest_save_version up to the kernel's major version, minor 0 only. An unsupported
// pair gives a failed outcome and keeps the previous setting.
outcome set_save_file_version(int major_version, int minor_version);
// The save version in force on this thread.
int get_save_file_major_version();
int get_save_file_minor_version();

// Information written into the header of every kernel file saved on this thread.
class FileInfo {
public:
    // Field bits of api_set_file_info's mask.
    static constexpr unsigned long product_id_field = 1;
    static constexpr unsigned long units_field = 2;

    void set_product_id(const char* id) { m_productId = id ? id : ""; }
    void set_units(double units) { m_units = units; }
    const char* product_id() const { return m_productId.c_str(); }
    double units() const { return m_units; }
    void reset() { *this = FileInfo(); }

private:
    std::string m_productId;
    double m_units = 1.0;
};

// Copies the fields chosen by `mask` (FileInfo::product_id_field | FileInfo::units_field)
// into the thread's file information. Unknown mask bits, or units not above 0, fail.
outcome api_set_file_info(unsigned long mask, const FileInfo& info);
// The thread's file information.
outcome api_get_file_info(FileInfo& info);

namespace tesk::detail {
// The checkpoint of every kernel call: counts it, applies injected failures, and fails when
// the thread's modeller is not running. Returns an ok outcome when the call may proceed.
outcome enterCall(const char* call, bool needsModeller = true);
// The calling thread's file information, for the headers of the files it saves.
const FileInfo& threadFileInfo();
}  // namespace tesk::detail

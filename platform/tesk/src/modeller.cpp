/*
 * Keeps the modeller's state for each thread: how often it was started, the file information and
 * the save version. The api functions here call enterCall first and go on only if it lets them.
 * The kernel file writer reads the same state, so settings made on one thread do not affect files
 * saved on another.
 */
#include "tesk/modeller.h"

#include <cmath>

#include "tesk/test_hooks.h"

namespace {

struct ThreadModeller {
    int starts = 0;
    FileInfo fileInfo;
    int saveMajor = tesk::kernel_major_version;
    int saveMinor = tesk::kernel_minor_version;
};

thread_local ThreadModeller t_modeller;

}  // namespace

namespace tesk::detail {

outcome enterCall(const char* call, bool needsModeller) {
    // A planned failure outranks the start check, so it also hits calls that need no modeller; 0
    // means none is planned.
    if (const int code = plannedFailure(call); code != 0) {
        return failure(code, call);
    }
    if (needsModeller && t_modeller.starts == 0) {
        return failure(modeller_not_started, call);
    }
    return outcome();
}

const FileInfo& threadFileInfo() { return t_modeller.fileInfo; }

}  // namespace tesk::detail

outcome api_start_modeller(int /*memory_size*/) {
    if (outcome gate = tesk::detail::enterCall("api_start_modeller", false); !gate.ok()) {
        return gate;
    }
    ++t_modeller.starts;
    return outcome();
}

outcome api_stop_modeller() {
    if (outcome gate = tesk::detail::enterCall("api_stop_modeller", false); !gate.ok()) {
        return gate;
    }
    if (t_modeller.starts == 0) {
        return tesk::failure(tesk::modeller_not_running, "api_stop_modeller");
    }
    // Starts are counted: two starts need two stops. The last stop puts file information and save
    // version back to their defaults.
    if (--t_modeller.starts == 0) {
        t_modeller = ThreadModeller();
    }
    return outcome();
}

bool is_modeler_started() { return t_modeller.starts > 0; }

int get_major_version() { return tesk::kernel_major_version; }
int get_minor_version() { return tesk::kernel_minor_version; }

outcome set_save_file_version(int major_version, int minor_version) {
    if (outcome gate = tesk::detail::enterCall("set_save_file_version"); !gate.ok()) {
        return gate;
    }
    // Same range as the reader accepts, so a version set here can be read back by this kernel.
    if (major_version < tesk::oldest_save_version || major_version > tesk::kernel_major_version || minor_version != 0) {
        return tesk::failure(tesk::bad_save_version,
                             std::to_string(major_version) + "." + std::to_string(minor_version));
    }
    t_modeller.saveMajor = major_version;
    t_modeller.saveMinor = minor_version;
    return outcome();
}

int get_save_file_major_version() { return t_modeller.saveMajor; }
int get_save_file_minor_version() { return t_modeller.saveMinor; }

outcome api_set_file_info(unsigned long mask, const FileInfo& info) {
    if (outcome gate = tesk::detail::enterCall("api_set_file_info"); !gate.ok()) {
        return gate;
    }
    constexpr unsigned long known = FileInfo::product_id_field | FileInfo::units_field;
    if ((mask & ~known) != 0) {
        return tesk::failure(tesk::bad_argument, "unknown file information field");
    }
    // Both tests come before the first assignment, so a refused call changes neither field.
    // isfinite is needed because infinity is also above 0.
    if ((mask & FileInfo::units_field) && !(std::isfinite(info.units()) && info.units() > 0.0)) {
        return tesk::failure(tesk::bad_argument, "units must be above 0");
    }
    // Fields outside the mask keep their values; mask 0 succeeds and changes nothing.
    if (mask & FileInfo::product_id_field) {
        t_modeller.fileInfo.set_product_id(info.product_id());
    }
    if (mask & FileInfo::units_field) {
        t_modeller.fileInfo.set_units(info.units());
    }
    return outcome();
}

outcome api_get_file_info(FileInfo& info) {
    if (outcome gate = tesk::detail::enterCall("api_get_file_info"); !gate.ok()) {
        return gate;
    }
    info = t_modeller.fileInfo;
    return outcome();
}

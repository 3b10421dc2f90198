#pragma once
// Kernel-file fields of the PMI library's plain parts, written and read in one order.
// Optional parts start with a presence byte (0 or 1; anything else is a corrupt file).
#include <optional>
#include <string>
#include <vector>

#include "ostrel/pmi/pmi_values.h"
#include "tesk/kernel_file.h"

namespace ostrel::pmi::detail {

void putText(tesk::record_writer& out, const std::optional<std::wstring>& text);
std::optional<std::wstring> getText(tesk::record_reader& in);
void putPoint(tesk::record_writer& out, const std::optional<QOBposition>& point);
std::optional<QOBposition> getPoint(tesk::record_reader& in);
void putReal(tesk::record_writer& out, const std::optional<double>& value);
std::optional<double> getReal(tesk::record_reader& in);
bool getPresence(tesk::record_reader& in);

void putDisplay(tesk::record_writer& out, const std::optional<QOBXPMI_DISPLAY_PROPERTIES>& display);
std::optional<QOBXPMI_DISPLAY_PROPERTIES> getDisplay(tesk::record_reader& in);
void putNote(tesk::record_writer& out, const std::optional<QOBXPMI_NOTE>& note);
std::optional<QOBXPMI_NOTE> getNote(tesk::record_reader& in);
void putRow(tesk::record_writer& out, const std::optional<QOBXPMI_GEOM_TOL_ROW>& row);
std::optional<QOBXPMI_GEOM_TOL_ROW> getRow(tesk::record_reader& in);
void putCamera(tesk::record_writer& out, const std::optional<QOBXPMI_CAMERA>& camera);
std::optional<QOBXPMI_CAMERA> getCamera(tesk::record_reader& in);

// Every datum a row's frame names (nulls included), for the references of its attribute.
template <class Visit>
void forEachDatumSlot(std::optional<QOBXPMI_GEOM_TOL_ROW>& row, Visit visit) {
    if (!row || !row->drf) return;
    for (auto& ref : row->drf->refs) {
        if (!ref) continue;
        for (auto& modified : ref->modifiedDatums) {
            if (modified) visit(modified->datum);
        }
    }
}

}  // namespace ostrel::pmi::detail

/*
 * Copies property groups and coordinate systems from received objects into the engine's misc data.
 * The shared template walks the groups and fills a BIM or a user group of the target for each. The
 * mechanical variant reuses it for a part and then adds the coordinate systems. Null entries are
 * logged and skipped, so the entries after them still arrive.
 */
#include "export/quarn/misc_data_conversion.h"

#include <array>

#include "model/enums/export_translations.h"
#include "ostrel/quarn/misc_output_properties.h"
#include "ostrel/quarn/misc_output_wcs.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::quarn {
namespace {

// BIM and user groups add a property through differently named methods, so the caller passes a
// member pointer and one body serves both.
template <class Group, class Adder>
void addProperties(Group& group, const ExcMiscPropertiesGroup& source, Adder addProperty) {
    group.SetName(QOBOstWString(source.name()));
    for (const ExcMiscProperty& property : source.properties()) {
        auto target = (group.*addProperty)();
        target.SetName(QOBOstWString(property.name()));
        target.SetType(toQOBOstMiscPropertyType(property.type()));
        target.SetValue(QOBOstWString(property.value()));
    }
}

}  // namespace

template <class Target>
void convertMiscData(Target& target, const ExcMiscData& miscData) {
    for (const auto& group : miscData.groups()) {
        if (!group) {
            LogLine(3) << "Cannot export null instance of miscellaneous properties group";
            continue;
        }
        if (group->isBim()) {
            auto bim = target.AddBimProperties();
            addProperties(bim, *group, &decltype(bim)::AddBimProperty);
        } else {
            auto user = target.AddUserProperties();
            addProperties(user, *group, &decltype(user)::AddUserProperty);
        }
    }
}

// The template body lives in this source file, so a further target type needs its own
// instantiation here or its callers will not link.
template void convertMiscData(QOBOstMiscOutputAsmData&, const ExcMiscData&);
template void convertMiscData(QOBOstMiscOutputPartData&, const ExcMiscData&);

void convertMechanicalMiscData(QOBOstMiscOutputPartData& partData, const ExcMechanicalMiscData& mechanical) {
    convertMiscData(partData, mechanical.miscData());
    for (const auto& wcs : mechanical.worldCoordinateSystems()) {
        if (!wcs) {
            LogLine(3) << "Cannot export null instance of miscellaneous WCS.";
            continue;
        }
        auto target = partData.AddWCS();
        target.SetName(QOBOstWString(wcs->name()));
        // SetAxis takes raw pointers, so the triples are kept in named arrays that are still alive
        // during the call.
        const auto triple = [](const ExcVector3d& v) { return std::array<double, 3>{v.x(), v.y(), v.z()}; };
        const auto origin = triple(wcs->origin()), x = triple(wcs->x()), y = triple(wcs->y()), z = triple(wcs->z());
        target.SetAxis(origin.data(), x.data(), y.data(), z.data());
        const auto& channels = wcs->color().channels();
        target.SetColor(channels[0], channels[1], channels[2], channels[3]);
        if (wcs->isActive()) target.MakeActive();
        if (!wcs->isShown()) target.MakeInvisible();
        target.SetLayerNumber(wcs->layerId());
    }
}

}  // namespace zqk::ostrel::quarn

/*
 * Gives read access to one coordinate system record of the model: axes, colour, active flag and
 * attributes. Every getter fetches the record through elementOf with its own name. Axes and colour
 * are optional, so their getters return false without touching the outputs when the value is
 * absent.
 */
#include "ostrel/quarn/misc_wcs.h"

#include "ostrel/model/model_misc.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstMiscWCS, ostrel::model::Wcs>;

namespace {

// The array parameter is really a pointer, so its size is not checked: the caller must supply room
// for three doubles.
void copy(const ostrel::model::Vec3d& from, double to[3]) {
    for (std::size_t i = 0; i < 3; ++i) to[i] = from[i];
}

}  // namespace

QOBOstMiscWCS::QOBOstMiscWCS(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::Wcs& wcs)
    : m_source(std::move(source)), m_wcs(&wcs) {}

bool QOBOstMiscWCS::GetAxis(double origin[3], double x[3], double y[3], double z[3]) const {
    const auto& axis = elementOf(m_wcs, "QOBOstMiscWCS::GetAxis").axis;
    if (!axis) return false;
    copy(axis->origin, origin);
    copy(axis->x, x);
    copy(axis->y, y);
    copy(axis->z, z);
    return true;
}

bool QOBOstMiscWCS::GetColor(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue,
                             std::uint32_t& alpha) const {
    const auto& color = elementOf(m_wcs, "QOBOstMiscWCS::GetColor").color;
    if (!color) return false;
    // The stored colour is indexed in the order red, green, blue, alpha; the four outputs depend
    // on that order.
    red = (*color)[0];
    green = (*color)[1];
    blue = (*color)[2];
    alpha = (*color)[3];
    return true;
}

bool QOBOstMiscWCS::GetActiveState() const { return elementOf(m_wcs, "QOBOstMiscWCS::GetActiveState").active; }

bool QOBOstMiscWCS::GetAttributes(QOBOstWString& id, QOBOstWString& name, bool& shown, std::int32_t& layer) const {
    const ostrel::model::Wcs& wcs = elementOf(m_wcs, "QOBOstMiscWCS::GetAttributes");
    // The model keeps its texts as UTF-8, so both are converted here. Nothing in this getter is
    // optional, hence the constant true.
    id = ostrel::quarn::utf8ToWide(wcs.id);
    name = ostrel::quarn::utf8ToWide(wcs.name);
    shown = wcs.shown;
    layer = wcs.layer;
    return true;
}

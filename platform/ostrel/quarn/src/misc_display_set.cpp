/*
 * Reads one display set of the model, namely its name, its active flag and its entities, through a
 * pointer into the model that is kept beside a share of the source.
 */
#include "ostrel/quarn/misc_display_set.h"

#include "ostrel/model/model_misc.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstMiscDisplaySet, ostrel::model::DisplaySet>;

QOBOstMiscDisplaySet::QOBOstMiscDisplaySet(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                           const ostrel::model::DisplaySet& set)
    : m_source(std::move(source)), m_set(&set) {}

QOBOstWString QOBOstMiscDisplaySet::GetName() const {
    return ostrel::quarn::utf8ToWide(elementOf(m_set, "QOBOstMiscDisplaySet::GetName").name);
}

bool QOBOstMiscDisplaySet::IsActive() const { return elementOf(m_set, "QOBOstMiscDisplaySet::IsActive").active; }

// The iterator gets the address of the model's list and its own share of the source, nothing from
// this object itself, so it can outlive the display set it came from.
QOBOstMiscEntityIterator QOBOstMiscDisplaySet::GetEntityIterator() const {
    return {m_source, &elementOf(m_set, "QOBOstMiscDisplaySet::GetEntityIterator").entities};
}

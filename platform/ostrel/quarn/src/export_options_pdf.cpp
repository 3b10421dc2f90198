/*
 * Keeps the background colour of a PDF export as three 16-bit channels, which are set together,
 * read back through reference parameters and listed one by one for the journal.
 */
#include "ostrel/quarn/export_options_pdf.h"

#include "export_call.h"

#include <string>

using namespace ostrel::quarn::detail;

bool QOBOstExportOptionsPDF::SetBackgroundColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue) {
    static Call call("QOBOstExportOptionsPDF::SetBackgroundColor");
    // Runs before the channels are stored, so if it throws, the old colour stays whole. No range
    // test follows, because the parameter type already limits a channel to 0 to 65535.
    runExportCall(call);
    m_red = red;
    m_green = green;
    m_blue = blue;
    return true;
}

void QOBOstExportOptionsPDF::GetBackgroundColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    red = m_red;
    green = m_green;
    blue = m_blue;
}

std::vector<ostrel::OptionValue> QOBOstExportOptionsPDF::JournalValues() const {
    return {{"backgroundColor.red", std::to_string(m_red)},
            {"backgroundColor.green", std::to_string(m_green)},
            {"backgroundColor.blue", std::to_string(m_blue)}};
}

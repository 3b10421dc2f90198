#pragma once
// The engine's export options of 3D PDF files.
#include "ostrel/option_value.h"

#include <cstdint>
#include <vector>

// Stands in for the engine's 3D PDF export options (call "QOBOstExportOptionsPDF::<setter>",
// scripted as in export_options_tesk.h): the page's background colour, 16-bit channels,
// every value taken. Default: white.
class QOBOstExportOptionsPDF {
public:
    static constexpr const char* kClassName = "QOBOstExportOptionsPDF";
    static constexpr bool kExportOptions = true;

    bool SetBackgroundColor(std::uint16_t red, std::uint16_t green, std::uint16_t blue);
    void GetBackgroundColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    std::uint16_t m_red = 65535;
    std::uint16_t m_green = 65535;
    std::uint16_t m_blue = 65535;
};

// The option records of the library, registered with the options factory by kind and
// number. One line per record class:  factory.registerRecord<imp::OptionsSTEP>();
#include "zqk_api/format_options.h"
#include "zqk_api/options/export_records.h"
#include "zqk_api/options/import_records.h"
#include "zqk_api/options/option_groups.h"

namespace zqk {

// Runs inside the FormatOptionsFactory constructor, so it must use the factory passed in and not
// call FormatOptionsFactory::instance(). Records whose class has no line here, and is not
// registered by other code, are skipped with a log line by ConverterOptions::readObject.
void registerOptionRecords(FormatOptionsFactory& factory) {
    factory.registerRecord<OptionsGeneral>();
    factory.registerRecord<OptionsGraphical>();
    factory.registerRecord<OptionsMechanical>();
    factory.registerRecord<OptionsModeler>();

    // The import and export classes share names such as OptionsSTEP, so the namespace decides
    // which one is meant; with the wrong one the line can still compile.
    factory.registerRecord<imp::OptionsParasolid>();
    factory.registerRecord<imp::OptionsVelkorV5>();
    factory.registerRecord<imp::OptionsVelkorV4>();
    factory.registerRecord<imp::OptionsIGES>();
    factory.registerRecord<imp::OptionsSTEP>();
    factory.registerRecord<imp::OptionsCreo>();
    factory.registerRecord<imp::OptionsNX>();
    factory.registerRecord<imp::OptionsGrivelt>();
    factory.registerRecord<imp::OptionsSolidEdge>();
    factory.registerRecord<imp::OptionsJT>();
    factory.registerRecord<imp::OptionsInventor>();
    factory.registerRecord<imp::OptionsXQRM>();

    // OptionsTesk and OptionsPDF have no import counterpart in this list.
    factory.registerRecord<exp::OptionsTesk>();
    factory.registerRecord<exp::OptionsParasolid>();
    factory.registerRecord<exp::OptionsVelkorV5>();
    factory.registerRecord<exp::OptionsVelkorV4>();
    factory.registerRecord<exp::OptionsIGES>();
    factory.registerRecord<exp::OptionsSTEP>();
    factory.registerRecord<exp::OptionsPDF>();
    factory.registerRecord<exp::OptionsXQRM>();
}

}  // namespace zqk

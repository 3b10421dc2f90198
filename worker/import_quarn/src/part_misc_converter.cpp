// A part's misc data: coordinate systems, layers, layer filters, property groups, materials,
// note parameters, symmetries and display sets, each kind in the engine's order.
#include "import_quarn/importer.h"
#include "import_quarn/misc_data_converter.h"
#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"
#include "zqk_api/exc/mechanical.h"

#include <cstdint>
#include <memory>

namespace zqk::ostrel::quarn {
namespace {

// One pass over an engine iterator: a fresh record per element, filled by the importer's
// matching overload, then added.
template <class Record, class Iterator, class Add>
void convertEach(IImporter& importer, Iterator elements, Add add) {
    // The element type and the record type together pick the process overload, so a new kind needs
    // an overload for that pair. The record is moved into add only after it has been filled, and
    // an iterator without elements adds nothing.
    while (elements.Next()) {
        auto record = std::make_shared<Record>();
        importer.process(elements.Current(), record);
        add(std::move(record));
    }
}

}  // namespace

void IImporter::process(const QOBOstMiscData& misc, std::shared_ptr<ExcMechanicalMiscData>& record) {
    ZQK_QUARN_STEP();
    // Without data the caller's own pointer is cleared, which is why the record comes in by
    // non-const reference: the caller is left with null, not with an empty record.
    if (!misc.HasData()) {
        record.reset();
        return;
    }
    ExcMechanicalMiscData& target = *record;
    convertEach<ExcMiscWCS>(*this, misc.GetWCSIterator(),
                            [&](auto wcs) { target.addWorldCoordinateSystem(std::move(wcs)); });
    convertEach<ExcMiscLayer>(*this, misc.GetLayerIterator(), [&](auto layer) { target.addLayer(std::move(layer)); });
    convertEach<ExcMiscLayerFilter>(*this, misc.GetLayerFilterIterator(),
                                    [&](auto filter) { target.addLayerFilter(std::move(filter)); });
    // Only this step depends on the miscData switch; the kinds before and after it are converted
    // either way.
    if (miscData) processMiscData(misc, target.miscData());
    convertEach<ExcMiscMaterial>(*this, misc.GetMaterialsIterator(),
                                 [&](auto material) { target.addMaterial(std::move(material)); });
    convertEach<ExcMiscNoteParameters>(*this, misc.GetNoteParametersIterator(),
                                       [&](auto notes) { target.addNoteParameters(std::move(notes)); });
    convertEach<ExcMiscSymmetry>(*this, misc.GetSymmetryIterator(),
                                 [&](auto symmetry) { target.addSymmetry(std::move(symmetry)); });
    convertEach<ExcMiscDisplaySet>(*this, misc.GetDisplaySetIterator(),
                                   [&](auto set) { target.addDisplaySet(std::move(set)); });
}

void IImporter::process(const QOBOstMiscWCS& wcs, const std::shared_ptr<ExcMiscWCS>& record) {
    ZQK_QUARN_STEP();
    // The presets are the origin and the unit axes. They are only a starting point for the engine:
    // when GetAxis answers false nothing is copied and the record keeps its own axes.
    double origin[3] = {0, 0, 0};
    double x[3] = {1, 0, 0};
    double y[3] = {0, 1, 0};
    double z[3] = {0, 0, 1};
    if (wcs.GetAxis(origin, x, y, z)) {
        record->setOrigin(ExcVector3d(origin[0], origin[1], origin[2]));
        record->setX(ExcVector3d(x[0], x[1], x[2]));
        record->setY(ExcVector3d(y[0], y[1], y[2]));
        record->setZ(ExcVector3d(z[0], z[1], z[2]));
    }
    std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
    // One call answers for all four channels, so the RGB and alpha flags are set together. The
    // engine fills 32-bit values here, hence the locals and the casts to the colour's 16-bit
    // channels.
    if (wcs.GetColor(red, green, blue, alpha)) {
        ExcColor color;
        color.setHasRGB(true);
        color[0] = static_cast<std::uint16_t>(red);
        color[1] = static_cast<std::uint16_t>(green);
        color[2] = static_cast<std::uint16_t>(blue);
        color.setHasAlpha(true);
        color[3] = static_cast<std::uint16_t>(alpha);
        record->setColor(std::move(color));
    }
    record->setActive(wcs.GetActiveState());
    QOBOstWString id;
    QOBOstWString name;
    bool shown = false;
    std::int32_t layer = 0;
    // The answer is not looked at, so the presets count: an attribute the engine leaves unwritten
    // reaches the record as an empty text, false or 0.
    wcs.GetAttributes(id, name, shown, layer);
    record->setId(id.ToWChar());
    record->setName(name.ToWChar());
    record->setShown(shown);
    record->setLayerId(layer);
}

void IImporter::process(const QOBOstMiscLayer& layer, const std::shared_ptr<ExcMiscLayer>& record) {
    record->setId(layer.GetID());
    QOBOstWString name;
    if (layer.GetName(name)) record->setName(name.ToWChar());
    ExcColor color;
    // The engine writes straight into the colour's channels, and its answer becomes the matching
    // flag. RGB and alpha are separate here, so a layer can have one without the other, and the
    // colour is set even when it has neither.
    color.setHasRGB(layer.GetRGBColor(color[0], color[1], color[2]));
    color.setHasAlpha(layer.GetAlpha(color[3]));
    record->setColor(std::move(color));
    record->setCurrent(layer.IsCurrent());
    // Entities are stored in converted form, through the same entityConverter that serves
    // symmetries and display sets.
    auto entities = layer.GetLayerEntityIterator();
    while (entities.Next()) record->addEntity(entityConverter.convert(entities.Current()));
}

void IImporter::process(const QOBOstMiscLayerFilter& filter, const std::shared_ptr<ExcMiscLayerFilter>& record) {
    ZQK_QUARN_STEP();
    QOBOstWString name;
    auto type = static_cast<QOBOstMiscLayerFilterType>(0);
    bool current = false;
    // As with a coordinate system's attributes, the presets are written when the engine leaves a
    // value alone; type 0 then goes through the translation like a reported one.
    filter.GetAttributes(name, type, current);
    record->setName(name.ToWChar());
    record->setType(toZqkMiscLayerFilterType(type));
    record->setCurrent(current);
    // A filter refers to its layers by id alone. The layers themselves are converted from the misc
    // data's own layer iterator.
    auto layers = filter.GetLayerIterator();
    while (layers.Next()) record->addLayerId(layers.Current().GetID());
}

void IImporter::process(const QOBOstMiscNoteParameters& notes, const std::shared_ptr<ExcMiscNoteParameters>& record) {
    ZQK_QUARN_STEP();
    record->setName(notes.GetName().ToWChar());
    // Each parameter becomes one property in the record's property list, in the engine's order. A
    // note without parameters keeps just its name.
    auto parameters = notes.GetParameterIterator();
    while (parameters.Next()) {
        const QOBOstMiscProperty parameter = parameters.Current();
        ExcMiscProperty property;
        property.setName(parameter.GetName().ToWChar());
        // Note parameters keep the engine's type number and their raw text.
        property.setType(static_cast<ExcMiscProperty::EType>(parameter.GetType()));
        property.setValue(parameter.GetValue().ToWChar());
        record->properties().addProperty(std::move(property));
    }
}

void IImporter::process(const QOBOstMiscSymmetry& symmetry, const std::shared_ptr<ExcMiscSymmetry>& record) {
    ZQK_QUARN_STEP();
    switch (symmetry.GetTransformMode()) {
        case QOBOstMiscSymmetryTransformMode::First:
            record->setTransformMode(ExcMiscSymmetry::ETransformMode::First);
            break;
        case QOBOstMiscSymmetryTransformMode::Second:
            record->setTransformMode(ExcMiscSymmetry::ETransformMode::Second);
            break;
        // A mode other than First and Second is recorded as None, so the record's mode is written
        // in every case.
        default: record->setTransformMode(ExcMiscSymmetry::ETransformMode::None);
    }
    double matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double translation[3] = {0, 0, 0};
    // The transformation is set only when the engine has one. Indices are copied without
    // transposing: matrix[1][0], matrix[1][1] and matrix[1][2] become row 1 of the affine part,
    // and the translation stays apart from it.
    if (symmetry.GetTransform(matrix, translation)) {
        ExcTransformation transformation;
        for (int row = 0; row < 3; ++row)
            transformation.affine()[row].set(matrix[row][0], matrix[row][1], matrix[row][2]);
        transformation.translation().set(translation[0], translation[1], translation[2]);
        record->setTransformation(std::move(transformation));
    }
    QOBOstEntity linked;
    // The linked element is optional; without one the record's linked entity is left untouched.
    if (symmetry.GetLinkedElement(linked)) record->setLinkedEntity(entityConverter.convert(linked));
}

void IImporter::process(const QOBOstMiscDisplaySet& set, const std::shared_ptr<ExcMiscDisplaySet>& record) {
    ZQK_QUARN_STEP();
    record->setName(set.GetName().ToWChar());
    record->setActive(set.IsActive());
    // The entities are added in iterator order and are not filtered for duplicates here.
    auto entities = set.GetEntityIterator();
    while (entities.Next()) record->addEntity(entityConverter.convert(entities.Current()));
}

}  // namespace zqk::ostrel::quarn

#pragma once
// A generated structure read by the engine, its parts imported one by one, and the mechanical
// overloads converting them on this thread; what the parent received, with each geometry
// buffer restored as the parent restores it.
#include "import_run_fixture.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "parent/restored_geometry.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/mechanical.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn {

// One part's engine result and entities, as the geometry stage hands them to conversion.
struct ImportedPart {
    std::unique_ptr<QOBOstPartImportResult> result;
    ENTITY_LIST entities;
    std::uint64_t blockId = 0;
};

// What reached the parent, in arrival order: one letter a record (G geometry, D block
// mechanical data, R root mechanical data, M message) and the records themselves.
struct MechanicalArrivals {
    std::string sequence;
    std::vector<std::shared_ptr<ExcBlockGeometry>> geometries;
    std::vector<parent::RestoredGeometry> restored;  // one per geometry
    std::vector<std::shared_ptr<ExcBlockMechanicalData>> mechanical;
    std::vector<std::shared_ptr<ExcRootMechanicalData>> root;
    std::vector<std::wstring> messages;
};

inline MechanicalArrivals sortArrivals(const std::vector<std::shared_ptr<IExchangeObject>>& objects) {
    MechanicalArrivals arrivals;
    for (const auto& object : objects) {
        if (auto geometry = std::dynamic_pointer_cast<ExcBlockGeometry>(object)) {
            arrivals.sequence += 'G';
            arrivals.restored.push_back(parent::restoreGeometry(*geometry));
            arrivals.geometries.push_back(std::move(geometry));
        } else if (auto mechanical = std::dynamic_pointer_cast<ExcBlockMechanicalData>(object)) {
            arrivals.sequence += 'D';
            arrivals.mechanical.push_back(std::move(mechanical));
        } else if (auto root = std::dynamic_pointer_cast<ExcRootMechanicalData>(object)) {
            arrivals.sequence += 'R';
            arrivals.root.push_back(std::move(root));
        } else if (auto message = std::dynamic_pointer_cast<ExcMessage>(object)) {
            arrivals.sequence += 'M';
            arrivals.messages.push_back(message->message());
        }
    }
    return arrivals;
}

// The importer reads a generated structure (engine call only) and converts parts on demand.
class MechanicalParts {
public:
    explicit MechanicalParts(Threads threads = Threads::Off) : run(threads) {}
    ~MechanicalParts() { importer.releasePendingEntities(); }

    // Writes a flat model of `parts` parts (shaped by `edit`), takes the command's wishes and
    // lets the engine read the structure.
    void read(std::size_t parts, const std::function<void(::ostrel::model::Model&)>& edit = {},
              ImportOptions options = {}) {
        auto shape = generator;
        shape.parts = parts;
        const auto file = run.writeFlat(shape, edit);
        options.setPath(file.wstring());
        importer.applyOptions(options);
        importer.importStructure(file);
    }
    // The engine's import of the nth unique reference, or of the reference of that id.
    ImportedPart importPart(std::size_t index) {
        return importReference(importer.structure().GetUniqueReference(index).GetUniqueID());
    }
    ImportedPart importReference(std::uint32_t id) {
        const QOBOstInputPSReference reference = importer.structure().GetReferenceFromId(id);
        ImportedPart part;
        part.result = std::make_unique<QOBOstPartImportResult>(
            QOBOstTeskPartImporter().Import(reference.GetDocument(), part.entities));
        part.blockId = reference.GetUniqueID();
        EXPECT_GT(part.entities.count(), 0);
        return part;
    }
    void convert(ImportedPart& part) { importer.process(part.result, part.entities, part.blockId); }
    MechanicalArrivals arrivals() { return sortArrivals(run.task.parent.drain()); }

    ImportRun run;
    TestImporter importer;
    // The generated model's densities; two bodies a part, so that one of them is coloured.
    ::ostrel::model::GeneratorOptions generator = [] {
        auto options = flatParts(1);
        options.bodies = 2;
        return options;
    }();
};

}  // namespace zqk::ostrel::quarn

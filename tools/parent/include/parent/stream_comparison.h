#pragma once
// Compares what two imports received, for round-trip tests: the stream of an import and the
// stream of the re-import of what an export wrote from it. What no road keeps is normalised
// away first (block ids, the order of objects across stages, units by their scale, colour
// channels through the byte conversions, log files, progress, messages and stage ends); what
// the road in question does not carry is masked. The first difference left is reported with
// the path to the field and both values. Body geometry is compared through the restored
// kernel bodies: kinds, topology counts, attributes and placed corners.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "parent/import_arrival.h"

namespace parent {

// What one road (an export and the re-import of its file) carries from the first stream to
// the second. Everything not carried is masked on both sides.
struct RoadCarriage {
    // Product structure: blocks, references, transforms, product, block and reference names.
    bool structure = true;
    // The structure comes back as one part whose bodies are the parts' bodies placed by their
    // instance transforms; the first stream is flattened the same way before comparing.
    bool flattened = false;
    // The second stream holds the structure under one root reference, whose block stands for
    // the product (a road that builds a root model for it); its references are the roots.
    bool wrappedInProduct = false;
    // Only the set of bodies is compared (kinds, topology and attributes but colours, whatever
    // their placement and however often they are placed): for re-imports whose structure and
    // colours the importer makes up from the file by its import mode.
    bool bodySetOnly = false;
    // A reference without a name comes back named by the exporter's rule: the block's name,
    // "_" and the GUID, else "_" and a count per block.
    bool instanceNamesByRule = false;
    bool colours = true;       // RGB of the references
    bool transparency = true;  // alpha of the references
    bool hiddenAndSuppressed = false;
    bool worldOrientation = false;
    // User and BIM groups of the structure, blocks and parts, with the name, type and value of
    // each property (a property's unit and value type are not carried).
    bool propertyGroups = false;
    bool coordinateSystems = false;  // of the parts
    // The bodies of the parts; the other kernel entities of a part (collections and groups of
    // its materials and PMI) no road writes.
    bool bodies = true;
    bool bodyAttributes = true;
    // Faces, edges, wires, point sets and views of block and root visualization.
    bool visualization = false;
    bool graphicPmi = false;  // PMI leaves of the visualization
    // A reference colour channel of each stream in the scale both are compared in (the roads
    // through the kernel's unit colours clamp to a byte); unchanged when empty.
    std::function<double(double)> firstChannel;
    std::function<double(double)> secondChannel;
};

struct StreamDifference {
    std::string path;    // e.g. structure.blocks[0.1].blockReferences[2].name
    std::string first;   // the value in the first stream, "(absent)" when it has none
    std::string second;  // the same in the second stream
};

std::string describeDifference(const StreamDifference& difference);

// The first difference between the two streams after normalising and masking, or nothing.
std::optional<StreamDifference> compareStreams(const std::vector<Arrival>& first, const std::vector<Arrival>& second,
                                               const RoadCarriage& road);

}  // namespace parent

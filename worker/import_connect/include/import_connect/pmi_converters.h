#pragma once
// The PMI annotation converters: kernel PMI objects into the exchange records of one view
// (or, for captures, of the annotation set), with the shared name, id and display rules.
#include <cstdint>
#include <memory>
#include <string>

#include "zqk_api/exc/pmi.h"

class ENTITY;
class QOBXPMI_NOTE;
class QOBXPMI_DRF;

namespace zqk::ostrel::connect {

// "pmi_" and the counter's value; the counter goes up by one.
std::wstring nextPmiId(std::uint64_t& counter);
// Name from "ATTRIB_XTESK_NAME" (else nextPmiId), id from "ATTRIB_XTESK_ID" (else the name).
void applyNameAndId(std::uint64_t& counter, const ENTITY* source, ExcPMIObject& object);

// Position, depth and orientation 0 from the carrier's display point, and its leaders (head
// then tail); nothing for a null carrier or annotation or a carrier without properties.
void applyDisplayProperties(const ENTITY* carrier, ExcPMIAnnotation* annotation);

std::shared_ptr<ExcPMIText> convertNoteText(const QOBXPMI_NOTE* note);
std::shared_ptr<ExcPMIGDT::Frame> convertReferenceFrame(const QOBXPMI_DRF* frame);
// A kernel zone modifier type as a modified datum of a reference frame gives it.
ExcPMIGDT::EToleranceModifier modifiedDatumModifier(int kernelType);

void convertNotes(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view);
void convertFlagNotes(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view);
void convertDatums(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view);
void convertDatumTargets(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view);
void convertGdts(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view);
void convertRoughness(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view);
void convertDimension(std::uint64_t& counter, const ENTITY* dimension, ExcPMIAnnotationView& view);
void convertCapture(std::uint64_t& counter, const ENTITY* capture, ExcPMIAnnotationSet& set);

}  // namespace zqk::ostrel::connect

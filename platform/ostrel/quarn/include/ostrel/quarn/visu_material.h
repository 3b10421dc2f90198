#pragma once
// A material of visualization attributes.
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/visu_texture.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>

namespace ostrel::model {
struct VisuMaterial;
}  // namespace ostrel::model

// Stands in for the engine's visualization material. Colours are the file's 16-bit channels;
// every colour, coefficient and map getter is optional (false leaves the out-values alone).
// A texture iterator getter answers false, leaving the iterator alone, when the file lists
// no textures of that kind, and true with a count of 0 for a list present but empty.
class QOBOstVisuMaterial : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuMaterial> {
public:
    using VisuHandle::VisuHandle;

    QOBOstWString GetName() const;

    bool GetAmbientColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;
    bool GetDiffuseColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;
    bool GetSpecularColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;
    bool GetEmissiveColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;
    bool GetTransparencyColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;
    bool GetReflectionColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;

    bool GetAmbientCoefficient(float& coefficient) const;
    bool GetDiffuseCoefficient(float& coefficient) const;
    bool GetSpecularCoefficient(float& coefficient) const;
    bool GetEmissiveCoefficient(float& coefficient) const;
    bool GetTransparencyCoefficient(float& coefficient) const;
    bool GetReflectionCoefficient(float& coefficient) const;

    bool GetShininess(float& shininess) const;
    bool GetBump(float& x, float& y, float& z) const;
    bool GetBumpCoefficient(float& coefficient) const;
    bool GetNormalMap(float& x, float& y, float& z) const;

    bool GetAmbientColorTextureIterator(QOBOstVisuTextureIter& iterator) const;
    bool GetAmbientCoefficientTextureIterator(QOBOstVisuTextureIter& iterator) const;
    bool GetDiffuseColorTextureIterator(QOBOstVisuTextureIter& iterator) const;
    bool GetDiffuseCoefficientTextureIterator(QOBOstVisuTextureIter& iterator) const;
    bool GetSpecularColorTextureIterator(QOBOstVisuTextureIter& iterator) const;
    bool GetSpecularCoefficientTextureIterator(QOBOstVisuTextureIter& iterator) const;
    bool GetEmissiveColorTextureIterator(QOBOstVisuTextureIter& iterator) const;
    bool GetEmissiveCoefficientTextureIterator(QOBOstVisuTextureIter& iterator) const;
    bool GetNormalTextureIterator(QOBOstVisuTextureIter& iterator) const;
};

using QOBOstVisuMaterialIter = QOBOstReadOutIterator<QOBOstVisuMaterial, ostrel::model::VisuMaterial>;

/*
 * Reads the properties of one material out of the model: its name, colours, coefficients, bump and
 * normal values and texture lists. GetName returns its text directly, while the other getters
 * return a bool and hand the value over through reference parameters, so the bool has to be tested
 * first. A getter calls passGetter before it looks at m_element, and without an element it writes
 * nothing. The texture getters share answerTextures, which passes the material's source on to the
 * iterator.
 */
#include "ostrel/quarn/visu_material.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "visu_read_out.h"
#include "wide_text.h"

// The explicit instantiation places the iterator's member code in this translation unit, where the
// iterator implementation header and the complete model type are both included.
template class QOBOstReadOutIterator<QOBOstVisuMaterial, ostrel::model::VisuMaterial>;

using namespace ostrel::quarn::detail;
using Textures = ostrel::model::VisuMaterial::Textures;

namespace {

// Turns an optional texture list into an iterator and a bool. The source is handed to the iterator
// so that the textures are read under the same source as the material itself.
bool answerTextures(const std::shared_ptr<const ReadOutSource>& source, const Textures& textures,
                    QOBOstVisuTextureIter& iterator) {
    // An absent list gives false and leaves the caller's iterator alone. A list that is present
    // but empty still gives true, with an iterator that has nothing to walk, so true does not
    // promise a texture.
    if (!textures) return false;
    // The iterator is given the address of the list held in the model, not a copy of it.
    iterator = QOBOstVisuTextureIter(source, &*textures);
    return true;
}

}  // namespace

QOBOstWString QOBOstVisuMaterial::GetName() const {
    passGetter<"QOBOstVisuMaterial::GetName">();
    // An empty string can mean a missing element or a material stored without a name.
    return m_element ? ostrel::quarn::utf8ToWide(m_element->name) : QOBOstWString();
}

bool QOBOstVisuMaterial::GetAmbientColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    passGetter<"QOBOstVisuMaterial::GetAmbientColor">();
    // Short-circuiting keeps answerRgb from being reached with a null element, so the three
    // channels then keep what the caller put in them. The other colour getters follow the same
    // pattern with their own model field.
    return m_element && answerRgb(m_element->ambientColor, red, green, blue);
}

bool QOBOstVisuMaterial::GetDiffuseColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    passGetter<"QOBOstVisuMaterial::GetDiffuseColor">();
    return m_element && answerRgb(m_element->diffuseColor, red, green, blue);
}

bool QOBOstVisuMaterial::GetSpecularColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    passGetter<"QOBOstVisuMaterial::GetSpecularColor">();
    return m_element && answerRgb(m_element->specularColor, red, green, blue);
}

bool QOBOstVisuMaterial::GetEmissiveColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    passGetter<"QOBOstVisuMaterial::GetEmissiveColor">();
    return m_element && answerRgb(m_element->emissiveColor, red, green, blue);
}

bool QOBOstVisuMaterial::GetTransparencyColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    passGetter<"QOBOstVisuMaterial::GetTransparencyColor">();
    // The transparency colour is a field separate from the transparency coefficient, so each
    // getter can succeed or fail without the other.
    return m_element && answerRgb(m_element->transparencyColor, red, green, blue);
}

bool QOBOstVisuMaterial::GetReflectionColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    passGetter<"QOBOstVisuMaterial::GetReflectionColor">();
    return m_element && answerRgb(m_element->reflectionColor, red, green, blue);
}

bool QOBOstVisuMaterial::GetAmbientCoefficient(float& coefficient) const {
    passGetter<"QOBOstVisuMaterial::GetAmbientCoefficient">();
    // As with the colours, a null element ends the expression before the coefficient is read. The
    // result is then false and the caller's float is unchanged, so a default set beforehand
    // survives.
    return m_element && answer(m_element->ambientCoefficient, coefficient);
}

bool QOBOstVisuMaterial::GetDiffuseCoefficient(float& coefficient) const {
    passGetter<"QOBOstVisuMaterial::GetDiffuseCoefficient">();
    return m_element && answer(m_element->diffuseCoefficient, coefficient);
}

bool QOBOstVisuMaterial::GetSpecularCoefficient(float& coefficient) const {
    passGetter<"QOBOstVisuMaterial::GetSpecularCoefficient">();
    return m_element && answer(m_element->specularCoefficient, coefficient);
}

bool QOBOstVisuMaterial::GetEmissiveCoefficient(float& coefficient) const {
    passGetter<"QOBOstVisuMaterial::GetEmissiveCoefficient">();
    return m_element && answer(m_element->emissiveCoefficient, coefficient);
}

bool QOBOstVisuMaterial::GetTransparencyCoefficient(float& coefficient) const {
    passGetter<"QOBOstVisuMaterial::GetTransparencyCoefficient">();
    return m_element && answer(m_element->transparencyCoefficient, coefficient);
}

bool QOBOstVisuMaterial::GetReflectionCoefficient(float& coefficient) const {
    passGetter<"QOBOstVisuMaterial::GetReflectionCoefficient">();
    return m_element && answer(m_element->reflectionCoefficient, coefficient);
}

bool QOBOstVisuMaterial::GetShininess(float& shininess) const {
    passGetter<"QOBOstVisuMaterial::GetShininess">();
    return m_element && answer(m_element->shininess, shininess);
}

bool QOBOstVisuMaterial::GetBump(float& x, float& y, float& z) const {
    passGetter<"QOBOstVisuMaterial::GetBump">();
    // The array of addresses sets the order in which the components are handed over, x then y then
    // z, and its length has to match the 3 in the template argument.
    return m_element && answerEach<3>(m_element->bump, {&x, &y, &z});
}

bool QOBOstVisuMaterial::GetBumpCoefficient(float& coefficient) const {
    passGetter<"QOBOstVisuMaterial::GetBumpCoefficient">();
    return m_element && answer(m_element->bumpCoefficient, coefficient);
}

bool QOBOstVisuMaterial::GetNormalMap(float& x, float& y, float& z) const {
    passGetter<"QOBOstVisuMaterial::GetNormalMap">();
    // These are three floats stored on the material itself. Textures for the normals come from
    // GetNormalTextureIterator, which reads another field.
    return m_element && answerEach<3>(m_element->normalMap, {&x, &y, &z});
}

bool QOBOstVisuMaterial::GetAmbientColorTextureIterator(QOBOstVisuTextureIter& iterator) const {
    passGetter<"QOBOstVisuMaterial::GetAmbientColorTextureIterator">();
    // The colour and the coefficient of a property have separate texture lists, so this answer
    // says nothing about the ambient coefficient textures. The same holds for the diffuse,
    // specular and emissive pairs below.
    return m_element && answerTextures(m_source, m_element->ambientColorTextures, iterator);
}

bool QOBOstVisuMaterial::GetAmbientCoefficientTextureIterator(QOBOstVisuTextureIter& iterator) const {
    passGetter<"QOBOstVisuMaterial::GetAmbientCoefficientTextureIterator">();
    return m_element && answerTextures(m_source, m_element->ambientCoefficientTextures, iterator);
}

bool QOBOstVisuMaterial::GetDiffuseColorTextureIterator(QOBOstVisuTextureIter& iterator) const {
    passGetter<"QOBOstVisuMaterial::GetDiffuseColorTextureIterator">();
    return m_element && answerTextures(m_source, m_element->diffuseColorTextures, iterator);
}

bool QOBOstVisuMaterial::GetDiffuseCoefficientTextureIterator(QOBOstVisuTextureIter& iterator) const {
    passGetter<"QOBOstVisuMaterial::GetDiffuseCoefficientTextureIterator">();
    return m_element && answerTextures(m_source, m_element->diffuseCoefficientTextures, iterator);
}

bool QOBOstVisuMaterial::GetSpecularColorTextureIterator(QOBOstVisuTextureIter& iterator) const {
    passGetter<"QOBOstVisuMaterial::GetSpecularColorTextureIterator">();
    return m_element && answerTextures(m_source, m_element->specularColorTextures, iterator);
}

bool QOBOstVisuMaterial::GetSpecularCoefficientTextureIterator(QOBOstVisuTextureIter& iterator) const {
    passGetter<"QOBOstVisuMaterial::GetSpecularCoefficientTextureIterator">();
    return m_element && answerTextures(m_source, m_element->specularCoefficientTextures, iterator);
}

bool QOBOstVisuMaterial::GetEmissiveColorTextureIterator(QOBOstVisuTextureIter& iterator) const {
    passGetter<"QOBOstVisuMaterial::GetEmissiveColorTextureIterator">();
    return m_element && answerTextures(m_source, m_element->emissiveColorTextures, iterator);
}

bool QOBOstVisuMaterial::GetEmissiveCoefficientTextureIterator(QOBOstVisuTextureIter& iterator) const {
    passGetter<"QOBOstVisuMaterial::GetEmissiveCoefficientTextureIterator">();
    return m_element && answerTextures(m_source, m_element->emissiveCoefficientTextures, iterator);
}

bool QOBOstVisuMaterial::GetNormalTextureIterator(QOBOstVisuTextureIter& iterator) const {
    passGetter<"QOBOstVisuMaterial::GetNormalTextureIterator">();
    // Normal textures have one list, without the split into colour and coefficient.
    return m_element && answerTextures(m_source, m_element->normalTextures, iterator);
}

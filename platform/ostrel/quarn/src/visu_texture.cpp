/*
 * Reads one texture's settings and walks a list of them. The getters share one pattern: count the
 * call, then copy an optional value out, returning false and leaving the outputs alone when the
 * handle is empty or the value absent. The iterator differs from the polygon one in that it
 * already stands on the first texture when handed out.
 */
#include "ostrel/quarn/visu_texture.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "visu_read_out.h"

template class QOBOstReadOutIterator<QOBOstVisuTexture, ostrel::model::VisuTexture>;

using namespace ostrel::quarn::detail;

// False means no method is stored; a stored 0 returns true.
bool QOBOstVisuTexture::GetTextureMethod(std::int32_t& method) const {
    passGetter<"QOBOstVisuTexture::GetTextureMethod">();
    return m_element && answer(m_element->method, method);
}

bool QOBOstVisuTexture::GetTextureWrapMode(std::int32_t& first, std::int32_t& second) const {
    passGetter<"QOBOstVisuTexture::GetTextureWrapMode">();
    // The size is spelled out because it cannot be deduced from a braced list. Both modes are
    // written or neither, in the order stored.
    return m_element && answerEach<2>(m_element->wrapMode, {&first, &second});
}

bool QOBOstVisuTexture::GetTextureMappingMode(std::int32_t& mode) const {
    passGetter<"QOBOstVisuTexture::GetTextureMappingMode">();
    return m_element && answer(m_element->mappingMode, mode);
}

bool QOBOstVisuTexture::GetTextureFilter(std::int32_t& magnification, std::int32_t& minification) const {
    passGetter<"QOBOstVisuTexture::GetTextureFilter">();
    // The first stored value goes to magnification, the second to minification.
    return m_element && answerEach<2>(m_element->filter, {&magnification, &minification});
}

bool QOBOstVisuTexture::GetTextureAlpha(float& alpha) const {
    passGetter<"QOBOstVisuTexture::GetTextureAlpha">();
    return m_element && answer(m_element->alpha, alpha);
}

// The unnamed flag has no effect: the path is returned as stored, converted to wide text.
bool QOBOstVisuTexture::GetTextureFilePath(QOBOstWString& path, bool) const {
    passGetter<"QOBOstVisuTexture::GetTextureFilePath">();
    return m_element && answerText(m_element->filePath, path);
}

bool QOBOstVisuTexture::GetTextureUVName(QOBOstWString& name) const {
    passGetter<"QOBOstVisuTexture::GetTextureUVName">();
    return m_element && answerText(m_element->uvName, name);
}

bool QOBOstVisuTexture::GetTextureName(QOBOstWString& name) const {
    passGetter<"QOBOstVisuTexture::GetTextureName">();
    return m_element && answerText(m_element->name, name);
}

bool QOBOstVisuTexture::GetTextureTranslation(float& u, float& v) const {
    passGetter<"QOBOstVisuTexture::GetTextureTranslation">();
    return m_element && answerEach<2>(m_element->translation, {&u, &v});
}

bool QOBOstVisuTexture::GetTextureScale(float& u, float& v) const {
    passGetter<"QOBOstVisuTexture::GetTextureScale">();
    return m_element && answerEach<2>(m_element->scale, {&u, &v});
}

bool QOBOstVisuTexture::GetTextureRotation(float& x, float& y, float& z) const {
    passGetter<"QOBOstVisuTexture::GetTextureRotation">();
    // The three angles are one stored value, so a partial rotation is never reported.
    return m_element && answerEach<3>(m_element->rotation, {&x, &y, &z});
}

// The result and `swap` say different things: false as the result means nothing is stored, while
// true with `swap` false means a stored no.
bool QOBOstVisuTexture::GetTextureSwapUV(bool& swap) const {
    passGetter<"QOBOstVisuTexture::GetTextureSwapUV">();
    return m_element && answer(m_element->swapUV, swap);
}

bool QOBOstVisuTexture::GetTextureUseMaterial(bool& use) const {
    passGetter<"QOBOstVisuTexture::GetTextureUseMaterial">();
    return m_element && answer(m_element->useMaterial, use);
}

// The count is read through the raw pointer, so moving the source does not affect it; a null list
// counts as 0.
QOBOstVisuTextureIter::QOBOstVisuTextureIter(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                             const std::vector<ostrel::model::VisuTexture>* textures)
    : m_textures(std::move(source), textures), m_count(textures ? countOf(textures->size()) : 0) {
    // Use Current first and Next afterwards: for three textures Current, Next, Current, Next,
    // Current. A loop that opens with Next would skip the first one. With an empty list this step
    // finds nothing, so look at GetCount before Current.
    m_textures.Next();  // handed out standing on the first texture
}

std::int32_t QOBOstVisuTextureIter::GetCount() const {
    passGetter<"QOBOstVisuTextureIter::GetCount">();
    return m_count;
}

// Passes no getter checkpoint of its own here, unlike GetCount.
bool QOBOstVisuTextureIter::Next() { return m_textures.Next(); }

QOBOstVisuTexture QOBOstVisuTextureIter::Current() const { return m_textures.Current(); }

#pragma once
// A texture of a visualization material, and the iterator of one texture kind.
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/visu_handle.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ostrel::model {
struct VisuTexture;
}  // namespace ostrel::model

// Stands in for the engine's texture. Every getter is optional: false leaves the out-values
// alone. Modes and filters are the file's numbers, unchecked.
class QOBOstVisuTexture : public ostrel::quarn::detail::VisuHandle<ostrel::model::VisuTexture> {
public:
    using VisuHandle::VisuHandle;

    bool GetTextureMethod(std::int32_t& method) const;
    bool GetTextureWrapMode(std::int32_t& first, std::int32_t& second) const;
    bool GetTextureMappingMode(std::int32_t& mode) const;
    bool GetTextureFilter(std::int32_t& magnification, std::int32_t& minification) const;
    bool GetTextureAlpha(float& alpha) const;
    // The stand-in keeps the file's path as it is written, whatever `absolute` asks.
    bool GetTextureFilePath(QOBOstWString& path, bool absolute) const;
    bool GetTextureUVName(QOBOstWString& name) const;
    bool GetTextureName(QOBOstWString& name) const;
    bool GetTextureTranslation(float& u, float& v) const;
    bool GetTextureScale(float& u, float& v) const;
    bool GetTextureRotation(float& x, float& y, float& z) const;
    bool GetTextureSwapUV(bool& swap) const;
    bool GetTextureUseMaterial(bool& use) const;
};

// Stands in for the engine's texture iterator. Unlike the other iterators it stands on its
// first texture once a material hands it out, so Current answers that texture before any
// Next; Next moves to the following one. GetCount is the number of textures of its kind.
class QOBOstVisuTextureIter {
public:
    QOBOstVisuTextureIter() = default;
    QOBOstVisuTextureIter(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                          const std::vector<ostrel::model::VisuTexture>* textures);

    std::int32_t GetCount() const;
    bool Next();
    QOBOstVisuTexture Current() const;

private:
    QOBOstReadOutIterator<QOBOstVisuTexture, ostrel::model::VisuTexture> m_textures;
    std::int32_t m_count = 0;
};

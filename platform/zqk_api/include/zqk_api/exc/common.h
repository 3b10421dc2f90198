#pragma once
// Value records shared by every exchange record: vectors, matrices, transformations,
// colours, clipping planes, cameras and entity references.
#include "zqk_api/exc/exc_enums.h"
#include "zqk_api/exc/json_fields.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zqk {

namespace detail {
// The reader's level-6 trace line and its level-2 line for a value that is no array.
void traceVectorRead(const char* signature);
void reportVectorNotArray();
}  // namespace detail

// N coordinates (x, y[, z]) as a JSON array of floating-point numbers.
template <std::size_t N>
class ExcVectorBase : public IJsonObject {
    static_assert(N == 2 || N == 3, "2D and 3D vectors only");

public:
    ExcVectorBase() = default;

    double operator[](std::size_t i) const { return m_coordinates[i]; }
    double& operator[](std::size_t i) { return m_coordinates[i]; }
    double x() const { return m_coordinates[0]; }
    double y() const { return m_coordinates[1]; }
    void setX(double value) { m_coordinates[0] = value; }
    void setY(double value) { m_coordinates[1] = value; }
    const std::array<double, N>& coordinates() const { return m_coordinates; }

    bool operator==(const ExcVectorBase& other) const { return m_coordinates == other.m_coordinates; }

    // Always floating-point numbers, also for whole values: [1.5, 0.0, -2.0].
    void writeObject(JsonValue& value, JsonAllocator& allocator) const override {
        value.SetArray();
        for (double c : m_coordinates) value.PushBack(JsonValue().SetDouble(c), allocator);
    }

    // Takes the leading floating-point elements, up to N; stops at the first element that is
    // not one. Never throws in lenient reading; a value that is not an array is logged and
    // leaves the vector as it was (strict reading raises for it).
    void readObject(const JsonValue& value) override {
        detail::traceVectorRead(__PRETTY_FUNCTION__);
        if (!value.IsArray()) {
            detail::reportVectorNotArray();
            return;
        }
        for (rapidjson::SizeType i = 0; i < N && i < value.Size(); ++i) {
            if (!value[i].IsDouble()) break;
            m_coordinates[i] = value[i].GetDouble();
        }
    }

protected:
    std::array<double, N> m_coordinates{};
};

class ExcVector2d : public ExcVectorBase<2> {
public:
    ExcVector2d() = default;
    ExcVector2d(double x, double y) { set(x, y); }
    void set(double x, double y) { m_coordinates = {x, y}; }
};

class ExcVector3d : public ExcVectorBase<3> {
public:
    ExcVector3d() = default;
    ExcVector3d(double x, double y, double z) { set(x, y, z); }
    double z() const { return m_coordinates[2]; }
    void setZ(double value) { m_coordinates[2] = value; }
    void set(double x, double y, double z) { m_coordinates = {x, y, z}; }
};

// Three rows; a fresh matrix is the identity.
class ExcMatrix3d : public IJsonObject {
#define ZQK_FIELDS(F) F(ExcVector3dRows, m_rows, rows, setRows, L"rows")
    using ExcVector3dRows = std::array<ExcVector3d, 3>;
    ZQK_EXC_FIELDS(ExcMatrix3d, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    ExcMatrix3d() { m_rows = {ExcVector3d(1, 0, 0), ExcVector3d(0, 1, 0), ExcVector3d(0, 0, 1)}; }
    const ExcVector3d& operator[](std::size_t i) const { return m_rows[i]; }
    ExcVector3d& operator[](std::size_t i) { return m_rows[i]; }
    bool operator==(const ExcMatrix3d& other) const { return m_rows == other.m_rows; }
};

// An affine part and a translation; fresh: identity and (0, 0, 0).
class ExcTransformation : public IJsonObject {
#define ZQK_FIELDS(F)                                      \
    F(ExcMatrix3d, m_affine, affine, setAffine, L"affine") \
    F(ExcVector3d, m_translation, translation, setTranslation, L"translation")
    ZQK_EXC_FIELDS(ExcTransformation, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Four unsigned 16-bit channels (0 red, 1 green, 2 blue, 3 alpha) and whether the RGB and
// the alpha parts are known. Fresh: all channels 0, both flags false.
class ExcColor : public IJsonObject {
#define ZQK_FIELDS(F)                                       \
    F(bool, m_hasRGB, hasRGB, setHasRGB, L"hasRGB")         \
    F(bool, m_hasAlpha, hasAlpha, setHasAlpha, L"hasAlpha") \
    F(Channels, m_channels, channels, setChannels, L"channels")
    using Channels = std::array<std::uint16_t, 4>;
    ZQK_EXC_FIELDS(ExcColor, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    std::uint16_t operator[](std::size_t i) const { return m_channels[i]; }
    std::uint16_t& operator[](std::size_t i) { return m_channels[i]; }
};

class ExcClippingPlane : public IJsonObject {
#define ZQK_FIELDS(F)                                                                   \
    F(bool, m_hasPlane, hasPlane, setHasPlane, L"hasPlane")                             \
    F(ExcVector3d, m_origin, origin, setOrigin, L"origin")                              \
    F(ExcVector3d, m_vectorU, vectorU, setVectorU, L"vectorU")                          \
    F(ExcVector3d, m_vectorV, vectorV, setVectorV, L"vectorV")                          \
    F(bool, m_hasCoefficients, hasCoefficients, setHasCoefficients, L"hasCoefficients") \
    F(Coefficients, m_coefficients, coefficients, setCoefficients, L"coefficients")
    using Coefficients = std::array<double, 4>;
    ZQK_EXC_FIELDS(ExcClippingPlane, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    double coefficient(std::size_t i) const { return m_coefficients.at(i); }
    void setCoefficient(std::size_t i, double value) { m_coefficients.at(i) = value; }
};

class ExcCamera : public IJsonObject {
public:
    // 1 perspective, 2 orthographic, 0 unknown.
    enum class EType : std::int32_t { None = 0, Perspective = 1, Orthographic = 2 };

private:
#define ZQK_FIELDS(F)                                                                                         \
    F(EType, m_type, type, setType, L"type")                                                                  \
    F(std::wstring, m_name, name, setName, L"name")                                                           \
    F(ExcVector3d, m_eye, eye, setEye, L"eye")                                                                \
    F(ExcVector3d, m_target, target, setTarget, L"target")                                                    \
    F(ExcVector3d, m_up, up, setUp, L"up")                                                                    \
    F(double, m_perspectiveViewAngle, perspectiveViewAngle, setPerspectiveViewAngle, L"perspectiveViewAngle") \
    F(double, m_orthographicZoomFactor, orthographicZoomFactor, setOrthographicZoomFactor, L"orthographicZoomFactor")
    ZQK_EXC_FIELDS(ExcCamera, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// The path of an entity: instance persistent ids outermost first, the sub-entity id and
// kind, the visualization id and whether it names an instance path.
class ExcFullSubentPath : public IJsonObject {
public:
    // Character codes, stored as a 16-bit value.
    enum class ESubentType : std::uint16_t { Body = 'b', Face = 'f', Edge = 'e', Vertex = 'v' };

private:
#define ZQK_FIELDS(F)                                                      \
    F(std::vector<std::wstring>, m_refs, refs, setRefs, L"refs")           \
    F(std::uint64_t, m_subentId, subentId, setSubentId, L"subentId")       \
    F(ESubentType, m_subentType, subentType, setSubentType, L"subentType") \
    F(std::wstring, m_visuId, visuId, setVisuId, L"visuId")                \
    F(bool, m_instancePath, isInstancePath, setInstancePath, L"instancePath")
    ZQK_EXC_FIELDS(ExcFullSubentPath, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    ExcFullSubentPath() { m_subentType = ESubentType::Body; }
};

// An entity named in exchange terms. Kinds: 0 unknown, 1 kernel, instance or visualization
// entity (with a path), 2 manufacturing feature (its id), 3 the whole model.
class ExcEntity : public IJsonObject {
public:
    enum class EType : std::int32_t { Unknown = 0, Path = 1, Feature = 2, Model = 3 };

private:
#define ZQK_FIELDS(F)                        \
    F(EType, m_type, type, setType, L"type") \
    F(std::wstring, m_id, id, setId, L"id")  \
    F(std::shared_ptr<ExcFullSubentPath>, m_fsp, fsp, setFsp, L"fsp")
    ZQK_EXC_FIELDS(ExcEntity, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

using ExcEntityList = std::vector<std::shared_ptr<ExcEntity>>;

}  // namespace zqk

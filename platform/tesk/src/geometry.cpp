/*
 * Implements the vector, matrix and transform arithmetic, together with the shared tolerance and
 * the comparisons that take one. Points and vectors are rows multiplied from the left, so a
 * transform applies its matrix, then its scaling, then its translation. The scaling is held apart
 * from the matrix, and composition and inversion must handle both. restore_transf is the common
 * builder that the other transform functions go through.
 */
#include "tesk/geometry.h"

#include <atomic>
#include <cmath>

// hypot keeps the length finite and above 0 where squaring the components would overflow or
// underflow (components near 1e200 or 1e-200).
double QOBvector::len() const { return std::hypot(x(), y(), z()); }

QOBunit_vector::QOBunit_vector(double x, double y, double z) : QOBvector(x, y, z) {
    const double length = len();
    // A zero vector stays zero instead of being divided by 0, so the result is not always of
    // length 1. (3, 0, 4) becomes (0.6, 0, 0.8).
    if (length > 0.0) {
        for (int i = 0; i < 3; ++i) {
            set_component(i, component(i) / length);
        }
    }
}

QOBunit_vector normalise(const QOBvector& v) { return QOBunit_vector(v); }

QOBmatrix::QOBmatrix() : m_rows{QOBvector(1, 0, 0), QOBvector(0, 1, 0), QOBvector(0, 0, 1)} {}

QOBmatrix::QOBmatrix(const QOBvector& row0, const QOBvector& row1, const QOBvector& row2) : m_rows{row0, row1, row2} {}

double QOBmatrix::determinant() const {
    const auto e = [this](int r, int c) { return element(r, c); };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
           e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

// Compares exactly, so a transform that is off by a rounding error is not the identity.
bool QOBtransf::identity() const {
    constexpr double exact = 0.0;
    const QOBmatrix unit;
    for (int r = 0; r < 3; ++r) {
        if (!same_vector(m_affine.row(r), unit.row(r), exact)) {
            return false;
        }
    }
    return m_scaling == 1.0 && same_vector(m_translation, QOBvector(), exact);
}

// Stores the parts as given, without checking or normalising them.
QOBtransf restore_transf(const QOBmatrix& affine, const QOBvector& translation, double scaling) {
    QOBtransf t;
    t.m_affine = affine;
    t.m_translation = translation;
    t.m_scaling = scaling;
    return t;
}

QOBtransf scale_transf(double factor) { return restore_transf(QOBmatrix(), QOBvector(), factor); }

QOBtransf translate_transf(const QOBvector& translation) { return restore_transf(QOBmatrix(), translation, 1.0); }

static QOBvector rowTimes(const QOBvector& v, const QOBmatrix& m) {
    QOBvector out;
    for (int c = 0; c < 3; ++c) {
        out.set_component(c, v.x() * m.element(0, c) + v.y() * m.element(1, c) + v.z() * m.element(2, c));
    }
    return out;
}

// Leaves out the translation, as suits directions; the overload for positions adds it.
QOBvector operator*(const QOBvector& v, const QOBtransf& t) { return t.scaling() * rowTimes(v, t.affine()); }

QOBposition operator*(const QOBposition& p, const QOBtransf& t) {
    const QOBvector moved = QOBvector(p.x(), p.y(), p.z()) * t + t.translation();
    return QOBposition(moved.x(), moved.y(), moved.z());
}

// `first` is applied before `second`, so the order matters. Moving by (1, 0, 0) and then scaling
// by 2 gives a translation of (2, 0, 0); the other way round it stays (1, 0, 0).
QOBtransf operator*(const QOBtransf& first, const QOBtransf& second) {
    // p * A1 * s1 + t1, then * A2 * s2 + t2
    QOBvector rows[3];
    for (int r = 0; r < 3; ++r) {
        rows[r] = rowTimes(first.affine().row(r), second.affine());
    }
    return restore_transf(QOBmatrix(rows[0], rows[1], rows[2]), first.translation() * second + second.translation(),
                          first.scaling() * second.scaling());
}

// A transform that can't be inverted yields the identity, which only `ok` tells apart from a real
// result. `ok` may be null.
QOBtransf inverse(const QOBtransf& t, bool* ok) {
    const QOBmatrix& m = t.affine();
    const double det = m.determinant();
    if (ok) {
        *ok = det != 0.0 && t.scaling() != 0.0 && std::isfinite(det);
    }
    if (det == 0.0 || t.scaling() == 0.0 || !std::isfinite(det)) {
        return QOBtransf();
    }
    const auto e = [&m](int r, int c) { return m.element(r, c); };
    // Adjugate over the determinant.
    QOBvector rows[3] = {
        QOBvector(e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1), e(0, 2) * e(2, 1) - e(0, 1) * e(2, 2),
                  e(0, 1) * e(1, 2) - e(0, 2) * e(1, 1)),
        QOBvector(e(1, 2) * e(2, 0) - e(1, 0) * e(2, 2), e(0, 0) * e(2, 2) - e(0, 2) * e(2, 0),
                  e(0, 2) * e(1, 0) - e(0, 0) * e(1, 2)),
        QOBvector(e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0), e(0, 1) * e(2, 0) - e(0, 0) * e(2, 1),
                  e(0, 0) * e(1, 1) - e(0, 1) * e(1, 0)),
    };
    for (auto& row : rows) {
        row = (1.0 / det) * row;
    }
    // From q = p * A * s + t follows p = q * L - t * L, where L is the inverse matrix with scaling
    // 1 / s. So L is built first and then applied to t: scaling 2 with translation (4, 0, 0)
    // inverts to scaling 0.5 and translation (-2, 0, 0).
    const QOBtransf linear = restore_transf(QOBmatrix(rows[0], rows[1], rows[2]), QOBvector(), 1.0 / t.scaling());
    return restore_transf(linear.affine(), -1.0 * (t.translation() * linear), linear.scaling());
}

QOBvector operator-(const QOBposition& a, const QOBposition& b) {
    return QOBvector(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}
QOBvector operator-(const QOBvector& a, const QOBvector& b) {
    return QOBvector(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}
QOBvector operator+(const QOBvector& a, const QOBvector& b) {
    return QOBvector(a.x() + b.x(), a.y() + b.y(), a.z() + b.z());
}
QOBvector operator*(double s, const QOBvector& v) { return QOBvector(s * v.x(), s * v.y(), s * v.z()); }
// The dot product. % and * have equal precedence in C++, so a % b * c scales c by the dot product
// of a and b.
double operator%(const QOBvector& a, const QOBvector& b) { return a.x() * b.x() + a.y() * b.y() + a.z() * b.z(); }
// The cross product, so swapping the operands flips the sign.
QOBvector operator*(const QOBvector& a, const QOBvector& b) {
    return QOBvector(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x());
}

namespace tesk {
namespace {
std::atomic<double> g_resabs{1e-6};
}
double resabs() { return g_resabs.load(std::memory_order_relaxed); }
bool set_resabs(double value) {
    // Written as a negated test so that NaN is refused too. On refusal the old tolerance stays in
    // force.
    if (!(value > 0.0) || !std::isfinite(value)) {
        return false;
    }
    g_resabs.store(value, std::memory_order_relaxed);
    return true;
}
}  // namespace tesk

bool same_vector(const QOBvector& a, const QOBvector& b, double tolerance) {
    for (int i = 0; i < 3; ++i) {
        // Each component is compared by itself, so with tolerance 1 the vectors (1, 1, 1) and (0,
        // 0, 0) are the same although they lie about 1.73 apart. NaN makes the vectors differ.
        if (!(std::fabs(a.component(i) - b.component(i)) <= tolerance)) {
            return false;
        }
    }
    return true;
}

bool same_point(const QOBposition& a, const QOBposition& b, double tolerance) {
    return same_vector(a - b, QOBvector(), tolerance);
}

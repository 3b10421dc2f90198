#pragma once
// Points, vectors, matrices and transforms of the kernel.
//
// Stands in for the kernel's geometry classes. Row-vector convention: a transform maps a
// position p to p * affine * scaling + translation, where the affine rows are the images of
// the x, y and z axes.

class QOBvector;

class QOBposition {
public:
    QOBposition() = default;
    QOBposition(double x, double y, double z) : m_c{x, y, z} {}
    double x() const { return m_c[0]; }
    double y() const { return m_c[1]; }
    double z() const { return m_c[2]; }
    double coordinate(int i) const { return m_c[i]; }
    void set_coordinate(int i, double value) { m_c[i] = value; }

private:
    double m_c[3] = {0.0, 0.0, 0.0};
};

class QOBvector {
public:
    QOBvector() = default;
    QOBvector(double x, double y, double z) : m_c{x, y, z} {}
    double x() const { return m_c[0]; }
    double y() const { return m_c[1]; }
    double z() const { return m_c[2]; }
    double component(int i) const { return m_c[i]; }
    void set_component(int i, double value) { m_c[i] = value; }
    double len() const;

private:
    double m_c[3] = {0.0, 0.0, 0.0};
};

// A vector of length 1. A vector of length 0 has no direction and stays the zero vector, so
// callers test len() > 0 rather than meet numbers that are not finite.
class QOBunit_vector : public QOBvector {
public:
    QOBunit_vector() : QOBvector(0.0, 0.0, 1.0) {}
    QOBunit_vector(double x, double y, double z);
    explicit QOBunit_vector(const QOBvector& v) : QOBunit_vector(v.x(), v.y(), v.z()) {}
};

class QOBmatrix {
public:
    QOBmatrix();  // identity
    QOBmatrix(const QOBvector& row0, const QOBvector& row1, const QOBvector& row2);
    double element(int row, int column) const { return m_rows[row].component(column); }
    const QOBvector& row(int i) const { return m_rows[i]; }
    double determinant() const;

private:
    QOBvector m_rows[3];
};

class QOBtransf {
public:
    QOBtransf() = default;  // identity
    const QOBmatrix& affine() const { return m_affine; }
    const QOBvector& translation() const { return m_translation; }
    double scaling() const { return m_scaling; }
    bool identity() const;

private:
    friend QOBtransf restore_transf(const QOBmatrix&, const QOBvector&, double);
    QOBmatrix m_affine;
    QOBvector m_translation;
    double m_scaling = 1.0;
};

// The transform of an affine matrix (rows: images of the axes), a translation and a scaling.
QOBtransf restore_transf(const QOBmatrix& affine, const QOBvector& translation, double scaling = 1.0);
// Uniform scaling about the origin.
QOBtransf scale_transf(double factor);
QOBtransf translate_transf(const QOBvector& translation);
// The inverse; a singular transform gives the identity and false in `ok`.
QOBtransf inverse(const QOBtransf& t, bool* ok = nullptr);

QOBposition operator*(const QOBposition& p, const QOBtransf& t);
QOBvector operator*(const QOBvector& v, const QOBtransf& t);           // no translation
QOBtransf operator*(const QOBtransf& first, const QOBtransf& second);  // first, then second
QOBvector operator-(const QOBposition& a, const QOBposition& b);
QOBvector operator-(const QOBvector& a, const QOBvector& b);
QOBvector operator+(const QOBvector& a, const QOBvector& b);
QOBvector operator*(double s, const QOBvector& v);
double operator%(const QOBvector& a, const QOBvector& b);     // dot product
QOBvector operator*(const QOBvector& a, const QOBvector& b);  // cross product a x b
// The vector scaled to length 1; the zero vector gives the zero vector (see QOBunit_vector).
QOBunit_vector normalise(const QOBvector& v);

namespace tesk {
// The kernel's absolute resolution (default 1e-6); QOBresabs reads it at each use.
double resabs();
// Changes the resolution for the whole process; values not above 0 are refused (false).
bool set_resabs(double value);
}  // namespace tesk
#define QOBresabs (::tesk::resabs())

// True when every component of a - b lies within `tolerance`.
bool same_vector(const QOBvector& a, const QOBvector& b, double tolerance = QOBresabs);
bool same_point(const QOBposition& a, const QOBposition& b, double tolerance = QOBresabs);

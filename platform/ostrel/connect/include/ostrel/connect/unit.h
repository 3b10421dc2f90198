/*
 * Wraps one QOBIUnitValue; a default-built unit is millimetre, and SetValue stores whatever it is
 * given.
 */
#pragma once
// The length unit of an older-API document.
#include "ostrel/enums/legacy_unit_value.h"

class QOBIUnit {
public:
    QOBIUnit() = default;
    explicit QOBIUnit(QOBIUnitValue value) : m_value(value) {}
    QOBIUnitValue GetValue() const { return m_value; }
    void SetValue(QOBIUnitValue value) { m_value = value; }

private:
    QOBIUnitValue m_value = QOBIUnitValue::Millimetre;
};

/*
 * Gathers the mechanical records of one block or of the root assembly into a single exchange
 * object, with each part held by a shared pointer that may be empty.
 */
#pragma once
// Mechanical data of a block and of the root assembly: PMI, misc and manufacturing data and
// the engine's log file.
#include "zqk_api/exc/mfg.h"
#include "zqk_api/exc/misc.h"
#include "zqk_api/exc/pmi.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zqk {

// The block form, tied to its block by blockId. In the JSON text an empty pmiData, miscData or
// manufacturingData link comes out as null, so the key is still there.
class ExcBlockMechanicalData : public IExchangeObject {
#define ZQK_FIELDS(F)                                                                                                  \
    F(std::uint64_t, m_blockId, blockId, setBlockId, L"blockId")                                                       \
    F(std::shared_ptr<ExcPMIData>, m_pmiData, pmiData, setPMIData, L"pmiData")                                         \
    F(std::shared_ptr<ExcMechanicalMiscData>, m_miscData, miscData, setMiscData, L"miscData")                          \
    F(std::shared_ptr<ExcMfgData>, m_manufacturingData, manufacturingData, setManufacturingData, L"manufacturingData") \
    F(std::wstring, m_logFile, logFile, setLogFile, L"logFile")
    ZQK_EXC_OBJECT_FIELDS(ExcBlockMechanicalData, true, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// The root form has no block id, misc or manufacturing data, only PMI and the log text.
class ExcRootMechanicalData : public IExchangeObject {
#define ZQK_FIELDS(F)                                                          \
    F(std::shared_ptr<ExcPMIData>, m_pmiData, pmiData, setPMIData, L"pmiData") \
    F(std::wstring, m_logFile, logFile, setLogFile, L"logFile")
    ZQK_EXC_OBJECT_FIELDS(ExcRootMechanicalData, true, ZQK_FIELDS)
#undef ZQK_FIELDS
};

}  // namespace zqk

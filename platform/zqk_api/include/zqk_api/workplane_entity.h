#pragma once
// Workplanes among a part's kernel entities.

class ENTITY;

namespace zqk {

// The integer named attribute by which imported workplanes are marked (value 1).
inline constexpr const char* kWorkplaneAttributeName = "QOBATTRIB_WORKPLANE";

// True for a kernel body that carries the integer named attribute "QOBATTRIB_WORKPLANE" set
// to 1; false for anything else, a null entity or a failed kernel call included. Needs the
// calling thread's modeller, as every kernel call does.
bool isWorkplaneEntity(const ENTITY* entity);

}  // namespace zqk

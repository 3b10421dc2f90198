#pragma once
// Interfaces of the cloud editor's features and of the modeller objects they are built from.
#include "knowledge/VLKICkeParm.h"
#include "kx0group/VLKInterface.h"
#include "kx0group/VLKUnicodeString.h"

class VLKISpecObject : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKISpecObject)
public:
    virtual VLKUnicodeString GetName() const = 0;
};
using VLKISpecObject_var = VLKVar<VLKISpecObject>;

// Point-cloud geometry; only its presence matters to the knowledge functions.
class VLKICLDGeom : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKICLDGeom)
};
using VLKICLDGeom_var = VLKVar<VLKICLDGeom>;

// Setters answer a negative code when the feature rejects the input.
class VLKICldPlanarScan : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKICldPlanarScan)
public:
    virtual int SetSupport(const VLKISpecObject_var& support) = 0;
    virtual int SetPlane(const VLKISpecObject_var& plane) = 0;
    virtual int SetInfluenceArea(const double* distance) = 0;
};
using VLKICldPlanarScan_var = VLKVar<VLKICldPlanarScan>;

class VLKICldCurveFromScan : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKICldCurveFromScan)
public:
    virtual int SetScan(const VLKISpecObject_var& scan) = 0;
    virtual int SetCurveMode(int mode) = 0;
    virtual int SetTolerance(const double* tolerance) = 0;
    virtual int SetMaxOrder(int order) = 0;
    virtual int SetMaxSegments(int segments) = 0;
    virtual VLKICkeParm_var GetMaxDeviationParm() = 0;
    virtual VLKICkeParm_var GetMeanDeviationParm() = 0;
};
using VLKICldCurveFromScan_var = VLKVar<VLKICldCurveFromScan>;

// Makes new features in the document of the object it was obtained for.
class VLKICldFactory : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKICldFactory)
public:
    virtual VLKISpecObject_var CreatePlanarScan() = 0;
    virtual VLKISpecObject_var CreateCurveFromScan() = 0;
};

class VLKIDescendants : public VLKBaseUnknown {
    VLK_DECLARE_INTERFACE(VLKIDescendants)
};
using VLKIDescendants_var = VLKVar<VLKIDescendants>;

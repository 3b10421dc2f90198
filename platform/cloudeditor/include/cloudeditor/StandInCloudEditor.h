#pragma once
// Stand-ins for the cloud editor: geometry objects (point clouds, planes, feature-less geometry),
// a document with its feature factory and procedural view, planar scans and curves from scans
// that keep the inputs they are given, and the start-up catalog. Every call is recorded in one
// call log; operations can be told to fail on their Nth call. Operation names for FailNth:
// "CreatePlanarScan", "CreateCurveFromScan" (the factory gives no feature), "SetSupport",
// "SetPlane", "SetInfluenceArea", "SetScan", "SetCurveMode", "SetTolerance", "SetMaxOrder",
// "SetMaxSegments" (the setter answers a negative code).
#include <map>
#include <string>
#include <vector>

#include "cloudeditor/VLKCldGenServices.h"
#include "knowledge/VLKIType.h"
#include "kx0group/VLKComponent.h"
#include "kx0group/VLKStandInRecorder.h"

namespace cloudeditor_standin {

VLKStandInRecorder& Recorder();
// Forgets the log, the failure plan, the procedural view and the start-up catalog.
void Reset();

class Factory;

// What InsertInProceduralView put in the view, in order (names; "null" for a null feature).
std::vector<std::string> ProceduralView();

// Names what the log shows for an object: its spec name, "null" or "object".
std::string Describe(const VLKBaseUnknown_var& object);

// The document a geometry object lives in; holds the factory and the procedural view.
class Document {
public:
    Document();
    ~Document();
    Factory* factory() const { return factory_; }
    void DropFactory();  // GetCldFactory then gives null

private:
    Factory* factory_;
};

// A point cloud: a spec object with cloud geometry.
class Cloud : public VLKComponent<VLKISpecObject, VLKICLDGeom> {
public:
    Cloud(std::string name, Document* document) : name_(std::move(name)), document_(document) {}
    VLKUnicodeString GetName() const override { return VLKUnicodeString(name_); }
    Document* document() const { return document_; }

private:
    std::string name_;
    Document* document_;
};

// A spec object without cloud geometry (a plane, say).
class Plane : public VLKComponent<VLKISpecObject> {
public:
    Plane(std::string name, Document* document) : name_(std::move(name)), document_(document) {}
    VLKUnicodeString GetName() const override { return VLKUnicodeString(name_); }
    Document* document() const { return document_; }

private:
    std::string name_;
    Document* document_;
};

// Cloud geometry that is not a spec object.
class BareGeometry : public VLKComponent<VLKICLDGeom> {};

class PlanarScan : public VLKComponent<VLKICldPlanarScan, VLKISpecObject, VLKICLDGeom> {
public:
    explicit PlanarScan(std::string name) : name_(std::move(name)) {}
    VLKUnicodeString GetName() const override { return VLKUnicodeString(name_); }
    int SetSupport(const VLKISpecObject_var& support) override;
    int SetPlane(const VLKISpecObject_var& plane) override;
    int SetInfluenceArea(const double* distance) override;

    VLKISpecObject_var support, plane;
    double influenceArea = -1.0;

private:
    std::string name_;
};

class CurveFromScan : public VLKComponent<VLKICldCurveFromScan, VLKISpecObject, VLKICLDGeom> {
public:
    explicit CurveFromScan(std::string name) : name_(std::move(name)) {}
    VLKUnicodeString GetName() const override { return VLKUnicodeString(name_); }
    int SetScan(const VLKISpecObject_var& scan) override;
    int SetCurveMode(int mode) override;
    int SetTolerance(const double* tolerance) override;
    int SetMaxOrder(int order) override;
    int SetMaxSegments(int segments) override;
    VLKICkeParm_var GetMaxDeviationParm() override;
    VLKICkeParm_var GetMeanDeviationParm() override;

    VLKISpecObject_var scan;
    int curveMode = -1, maxOrder = -1, maxSegments = -1;
    double tolerance = -1.0;
    VLKICkeParm_var maxDeviation, meanDeviation;  // null unless a test sets them

private:
    std::string name_;
};

// Makes features named "PlanarScan.N" / "CurveFromScan.N".
class Factory : public VLKComponent<VLKICldFactory> {
public:
    VLKISpecObject_var CreatePlanarScan() override;
    VLKISpecObject_var CreateCurveFromScan() override;
    // Makes the next creation give an object that is a spec object but not the feature asked for.
    bool giveWrongKind = false;
    std::vector<VLKISpecObject_var> made;

private:
    int count_ = 0;
};

// An enumeration defined in a feature catalog (a spec object that is a VLKIEnumere).
class Enumeration : public VLKComponent<VLKIEnumere, VLKISpecObject> {
public:
    Enumeration(std::string name, int values) : name_(std::move(name)), values_(values) {}
    VLKUnicodeString Name() const override { return VLKUnicodeString(name_); }
    VLKUnicodeString GetName() const override { return VLKUnicodeString(name_); }
    int ValueCount() const override { return values_; }

private:
    std::string name_;
    int values_;
};

// Defines (or, with a null object, removes) a start-up object of a catalog.
void DefineStartUp(const std::string& name, const std::string& catalog, const VLKISpecObject_var& object);

// Handle over a freshly made object, taking over its creator's reference.
template <class Handle, class T>
Handle Adopt(T* object) {
    VLKBaseUnknown_var owner;
    owner.Attach(object->GetImpl(0));
    return Handle(owner);
}

}  // namespace cloudeditor_standin

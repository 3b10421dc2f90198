/*
 * Plays the cloud editor in memory, so that a caller's sequence of calls can be read back and
 * chosen calls made to fail. A caller gets a factory through a cloud or plane, creates a feature,
 * sets its inputs and inserts it in the procedural view. These calls go to the log before they
 * take effect; creations and setters then ask the recorder whether to fail. The view and the
 * start-up catalog are process-wide and share one mutex, while features and factories have no lock
 * of their own. Reset clears the shared state but not the factories, whose numbering runs on.
 */
#include "cloudeditor/StandInCloudEditor.h"

#include <mutex>
#include <sstream>

namespace cloudeditor_standin {
namespace {

constexpr int kRejected = -1;

struct State {
    std::mutex mutex;
    std::vector<std::string> view;
    std::map<std::pair<std::string, std::string>, VLKISpecObject_var> startUps;
};

State& state() {
    // Allocated once and not deleted, so code that runs during program exit can still use the
    // state.
    static State* s = new State;
    return *s;
}

// Uses the stream's default six significant digits, so 0.1234567 is logged as 0.123457 while the
// feature keeps the full value.
std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Records a setter call and tells whether it is to be rejected.
bool rejected(const std::string& feature, const std::string& operation, const std::string& argument) {
    // Logged before the failure check, so a rejected call shows in the log too, for example as
    // "SetSupport(PlanarScan.1;Cloud.1)".
    Recorder().Record(operation + "(" + feature + ";" + argument + ")");
    return Recorder().CountAndCheckFailure(operation);
}

}  // namespace

VLKStandInRecorder& Recorder() {
    static VLKStandInRecorder* recorder = new VLKStandInRecorder;
    return *recorder;
}

void Reset() {
    Recorder().Reset();
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.view.clear();
    s.startUps.clear();
}

std::vector<std::string> ProceduralView() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.view;
}

// Asks the object for its spec interface; one that has none, such as BareGeometry, is shown as
// "object".
std::string Describe(const VLKBaseUnknown_var& object) {
    if (!object) return "null";
    VLKISpecObject_var spec(object);
    return spec ? spec->GetName().ToUtf8() : "object";
}

Document::Document() : factory_(new Factory) {}
Document::~Document() { DropFactory(); }
void Document::DropFactory() {
    if (factory_) factory_->Release();
    // Cleared so that the destructor, which also comes through here, does not release the factory
    // a second time.
    factory_ = nullptr;
}

// As in the other setters, a rejected call returns before the assignment, so the feature keeps its
// previous input.
int PlanarScan::SetSupport(const VLKISpecObject_var& value) {
    if (rejected(name_, "SetSupport", Describe(value))) return kRejected;
    support = value;
    return 0;
}
int PlanarScan::SetPlane(const VLKISpecObject_var& value) {
    if (rejected(name_, "SetPlane", Describe(value))) return kRejected;
    plane = value;
    return 0;
}
int PlanarScan::SetInfluenceArea(const double* distance) {
    // The null test comes last, so a null distance is still logged and counted as a call before it
    // is refused.
    if (rejected(name_, "SetInfluenceArea", distance ? number(*distance) : "null") || !distance) return kRejected;
    influenceArea = *distance;
    return 0;
}

int CurveFromScan::SetScan(const VLKISpecObject_var& value) {
    if (rejected(name_, "SetScan", Describe(value))) return kRejected;
    scan = value;
    return 0;
}
int CurveFromScan::SetCurveMode(int mode) {
    if (rejected(name_, "SetCurveMode", std::to_string(mode))) return kRejected;
    curveMode = mode;
    return 0;
}
int CurveFromScan::SetTolerance(const double* value) {
    // Null is handled as in SetInfluenceArea: logged, counted, then refused with the old tolerance
    // kept.
    if (rejected(name_, "SetTolerance", value ? number(*value) : "null") || !value) return kRejected;
    tolerance = *value;
    return 0;
}
int CurveFromScan::SetMaxOrder(int order) {
    if (rejected(name_, "SetMaxOrder", std::to_string(order))) return kRejected;
    maxOrder = order;
    return 0;
}
int CurveFromScan::SetMaxSegments(int segments) {
    if (rejected(name_, "SetMaxSegments", std::to_string(segments))) return kRejected;
    maxSegments = segments;
    return 0;
}
VLKICkeParm_var CurveFromScan::GetMaxDeviationParm() {
    Recorder().Record("GetMaxDeviationParm(" + name_ + ")");
    return maxDeviation;
}
VLKICkeParm_var CurveFromScan::GetMeanDeviationParm() {
    Recorder().Record("GetMeanDeviationParm(" + name_ + ")");
    return meanDeviation;
}

VLKISpecObject_var Factory::CreatePlanarScan() {
    Recorder().Record("CreatePlanarScan");
    if (Recorder().CountAndCheckFailure("CreatePlanarScan")) return {};
    // The number is taken after the failure check, so a failed creation uses none up. Both kinds
    // of feature share the counter: a planar scan made first is "PlanarScan.1" and a curve made
    // next is "CurveFromScan.2".
    std::string name = "PlanarScan." + std::to_string(++count_);
    // The wrong kind is a Plane under the expected name: it passes as a spec object but has no
    // planar scan interface. Its null document means GetCldFactory finds no factory for it.
    VLKISpecObject_var feature = giveWrongKind ? Adopt<VLKISpecObject_var>(new Plane(name, nullptr))
                                               : Adopt<VLKISpecObject_var>(new PlanarScan(name));
    // Keeps a second handle, so a test can still inspect the feature after the caller has let go
    // of its own.
    made.push_back(feature);
    return feature;
}

VLKISpecObject_var Factory::CreateCurveFromScan() {
    Recorder().Record("CreateCurveFromScan");
    if (Recorder().CountAndCheckFailure("CreateCurveFromScan")) return {};
    std::string name = "CurveFromScan." + std::to_string(++count_);
    VLKISpecObject_var feature = giveWrongKind ? Adopt<VLKISpecObject_var>(new Plane(name, nullptr))
                                               : Adopt<VLKISpecObject_var>(new CurveFromScan(name));
    made.push_back(feature);
    return feature;
}

void DefineStartUp(const std::string& name, const std::string& catalog, const VLKISpecObject_var& object) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The key is name and catalog together, so one name can stand in several catalogs; defining
    // the same pair again replaces the object.
    if (object) s.startUps[{name, catalog}] = object;
    else s.startUps.erase({name, catalog});
}

}  // namespace cloudeditor_standin

using namespace cloudeditor_standin;

VLKICldFactory* VLKCldGenServices::GetCldFactory(const VLKISpecObject_var& object) {
    Recorder().Record("GetCldFactory(" + Describe(object) + ")");
    if (!object) return nullptr;
    // The casts below need the implementation object, since the document is known to Cloud and
    // Plane and not to the spec interface. Other kinds, such as a PlanarScan, leave the document
    // null and so get no factory.
    VLKBaseUnknown* impl = object->GetImpl(0);
    Document* document = nullptr;
    if (auto* cloud = dynamic_cast<Cloud*>(impl)) document = cloud->document();
    if (auto* plane = dynamic_cast<Plane*>(impl)) document = plane->document();
    Factory* factory = document ? document->factory() : nullptr;
    if (!factory) return nullptr;
    // The caller receives a reference of its own and must release it; the factory then outlasts a
    // DropFactory on the document.
    factory->AddRef();
    return factory;
}

VLKISpecObject_var VLKCldGenServices::RetrieveStartUp(const VLKUnicodeString& name, const VLKUnicodeString& catalog) {
    Recorder().Record("RetrieveStartUp(" + name.ToUtf8() + ";" + catalog.ToUtf8() + ")");
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.startUps.find({name.ToUtf8(), catalog.ToUtf8()});
    // The handle is copied while the lock is held, so a later DefineStartUp or Reset cannot take
    // the object from the caller.
    return it == s.startUps.end() ? VLKISpecObject_var() : it->second;
}

int VLKGmoInsertProceduralView::InsertInProceduralView(const VLKISpecObject_var& feature,
                                                       const VLKIDescendants_var& descendants, int flag1,
                                                       const VLKISpecObject_var& after, int flag2) {
    Recorder().Record("InsertInProceduralView(" + Describe(feature) + ";" + Describe(descendants) + ";" +
                      std::to_string(flag1) + ";" + Describe(after) + ";" + std::to_string(flag2) + ")");
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Appends at the end whatever `after` and the flags say; those are only logged. A null feature
    // also leaves an entry, "null", although the answer is -1.
    s.view.push_back(Describe(feature));
    return feature ? 0 : -1;
}

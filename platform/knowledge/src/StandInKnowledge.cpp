/*
 * Implements an in-memory type dictionary, function factory, functions and parameters that tests
 * can inspect and make fail. Operations that can be told to fail write their log entry first, then
 * count the call and check for a planned failure, and only then validate and change state, so
 * failed calls still appear in the log. Install publishes a dictionary and a factory, and the
 * global entry points hand out copies of those handles under one mutex. The magnitude types live
 * apart from the dictionary and exist without any Install.
 */
#include "knowledge/StandInKnowledge.h"

#include <mutex>
#include <sstream>

namespace knowledge_standin {
namespace {

// Planned failures and refused input give the same code, so a caller can't tell them apart by the
// result.
constexpr int kFailure = -1;

// Guards the two pointers below, which Install replaces and the global getters read.
std::mutex g_installMutex;
// Both point to heap-allocated handles. Raw pointers run no destructor at exit, so an installed
// handle is released only by the next Install.
VLKITypeDictionary_var* g_dictionary = nullptr;
VLKICkeFunctionFactory_var* g_factory = nullptr;

std::string text(const VLKUnicodeString& s) { return s.ToUtf8(); }

}  // namespace

VLKStandInRecorder& Recorder() {
    // Never deleted, so it can still be used while other statics are destroyed. The language makes
    // sure that concurrent first calls create only one.
    static VLKStandInRecorder* recorder = new VLKStandInRecorder;
    return *recorder;
}

std::string Describe(const VLKBaseUnknown_var& handle) {
    if (!handle) return "null";
    VLKIType_var type(handle);
    if (!type) return "object";
    std::string name = text(type->Name());
    // The suffix separates types that share a name: the dictionary's "Integer" stays "Integer",
    // the magnitude one becomes "Integer(magnitude)". An object that is not a Type, such as a
    // PlainType, keeps its bare name.
    if (auto* t = dynamic_cast<Type*>(type->GetImpl(0)); t && t->Origin() == "magnitude") name += "(magnitude)";
    return name;
}

Type::Type(std::string name, std::string origin, VLKUnicodeString displayName, VLKIType_var parent)
    : name_(std::move(name)),
      origin_(std::move(origin)),
      display_(std::move(displayName)),
      parent_(std::move(parent)) {}

Function::Function(std::string name, VLKICkeType_var returnType, VLKCkeEvaluator evaluator,
                   VLKCkeCheckUnitFunction check)
    : name_(std::move(name)), returnType_(std::move(returnType)), evaluator_(evaluator), check_(check) {}

void Function::SetMode(int mode) {
    Recorder().Record("SetMode(" + name_ + ";" + std::to_string(mode) + ")");
    // Once set, the flag stays set, even if SetMode is called again after arguments were added. An
    // AddArgument that failed leaves args_ empty and so does not count as a first argument.
    if (args_.empty()) modeBeforeArgs_ = true;
    mode_ = mode;
}

int Function::AddArgument(const VLKICkeArg_var& argument) {
    std::string name = argument ? text(argument->Name()) : "null";
    Recorder().Record("AddArgument(" + name_ + ";" + name + ")");
    // The failure check stands first so that a null argument is counted too; swapping the operands
    // would shift which call a planned failure hits.
    if (Recorder().CountAndCheckFailure("AddArgument") || !argument) return kFailure;
    args_.push_back(argument);
    return 0;
}

void Function::Evaluate(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) const {
    // A function created without an evaluator does nothing here and leaves result untouched.
    if (evaluator_) evaluator_(arguments, result);
}

VLKICkeFunction_var FunctionFactory::CreateFunction(const VLKUnicodeString& name, const VLKICkeType_var& returnType,
                                                    VLKCkeEvaluator evaluator, VLKCkeCheckUnitFunction check,
                                                    int flag) {
    Recorder().Record("CreateFunction(" + text(name) + ";" + Describe(returnType) + ";" +
                      (evaluator ? "evaluator" : "null") + ";" + (check ? "check" : "null") + ";" +
                      std::to_string(flag) + ")");
    if (Recorder().CountAndCheckFailure("CreateFunction")) return {};
    // Adopt takes over the reference held by the creator; a plain handle over the new object would
    // leave that reference unreleased.
    return Adopt<VLKICkeFunction_var>(new Function(text(name), returnType, evaluator, check));
}

VLKICkeArg_var FunctionFactory::CreateArg(const VLKUnicodeString& name, const VLKICkeType_var& type, int flag) {
    Recorder().Record("CreateArg(" + text(name) + ";" + Describe(type) + ";" + std::to_string(flag) + ")");
    if (Recorder().CountAndCheckFailure("CreateArg")) return {};
    return Adopt<VLKICkeArg_var>(new Arg(text(name), type));
}

// Fills the maps directly instead of going through CreatePackage and CreateType, so construction
// logs nothing and uses up no planned failure.
TypeDictionary::TypeDictionary() : libraries_{"VLKGSMLunvexFunctions", "Standard"} {
    packages_["Standard"];
    for (const char* name : {"Plane", "Integer", "Real", "String"})
        types_[name] = Adopt<VLKIType_var>(new Type(name, "dictionary"));
}

int TypeDictionary::CreatePackage(const VLKUnicodeString& name, const VLKListValVLKUnicodeString& prerequisites) {
    std::string list;
    for (const auto& p : prerequisites) list += (list.empty() ? "" : ",") + text(p);
    Recorder().Record("CreatePackage(" + text(name) + ";" + list + ")");
    if (Recorder().CountAndCheckFailure("CreatePackage")) return kFailure;
    if (name.IsEmpty() || packages_.count(text(name))) return kFailure;
    // Built aside and stored only after all prerequisites are found, so a missing one leaves
    // packages_ unchanged. A package can't name itself either, as it is not stored yet.
    Package package;
    for (const auto& p : prerequisites) {
        if (!packages_.count(text(p))) return kFailure;  // a prerequisite must exist
        package.prerequisites.push_back(text(p));
    }
    packages_[text(name)] = std::move(package);
    return 0;
}

int TypeDictionary::AddTypeToPackage(const VLKIType_var& type, const VLKUnicodeString& package, int flag) {
    Recorder().Record("AddTypeToPackage(" + Describe(type) + ";" + text(package) + ";" + std::to_string(flag) + ")");
    if (Recorder().CountAndCheckFailure("AddTypeToPackage")) return kFailure;
    auto it = packages_.find(text(package));
    if (!type || it == packages_.end()) return kFailure;
    it->second.types.push_back(type);
    // emplace keeps an entry that already has this name: adding the magnitude "Integer" to a
    // package lists it there, while FindTypeByName still gives the dictionary's own. DefineType,
    // in contrast, overwrites.
    types_.emplace(text(type->Name()), type);  // a type added to a package can be found by name
    return 0;
}

int TypeDictionary::FindTypeByName(const VLKUnicodeString& name, VLKIType_var& type) {
    Recorder().Record("FindTypeByName(" + text(name) + ")");
    if (Recorder().CountAndCheckFailure("FindTypeByName")) return kFailure;
    auto it = types_.find(text(name));
    if (it == types_.end()) return kFailure;
    // Assigned only on success; after a failure the caller's handle is as it was.
    type = it->second;
    return 0;
}

int TypeDictionary::CreateType(const VLKUnicodeString& name, const VLKUnicodeString& displayName,
                               const VLKIType_var& parent, VLKIType_var& type,
                               const VLKListValVLKAttributeInfos& attributes, int flag) {
    Recorder().Record("CreateType(" + text(name) + ";" + text(displayName) + ";" + Describe(parent) + ";" +
                      std::to_string(attributes.Size()) + ";" + std::to_string(flag) + ")");
    if (Recorder().CountAndCheckFailure("CreateType")) return kFailure;
    // Names are unique across the whole dictionary, not per package, so "Plane" is refused from
    // the start. A name defined with a null handle counts as taken too.
    if (name.IsEmpty() || types_.count(text(name))) return kFailure;
    const std::string typeName = text(name);
    VLKIType_var made;
    // A PlainType has no place for the display name and parent, so these survive only in the log
    // entry.
    if (plainOnCreate_.count(typeName)) made = Adopt<VLKIType_var>(new PlainType(typeName));
    else made = Adopt<VLKIType_var>(new Type(typeName, "dictionary", displayName, parent));
    // The type can be found by name at once, but belongs to no package until AddTypeToPackage is
    // called.
    types_[text(name)] = made;
    type = made;
    return 0;
}

int TypeDictionary::AddFunctionToPackage(const VLKICkeFunction_var& function, const VLKUnicodeString& package) {
    // The log needs the name, which only this Function class offers. A function object of another
    // class is logged as "null" yet still added, because the check below looks at the handle.
    auto* fn = function ? dynamic_cast<Function*>(function->GetImpl(0)) : nullptr;
    Recorder().Record("AddFunctionToPackage(" + (fn ? fn->NameText() : std::string("null")) + ";" + text(package) +
                      ")");
    if (Recorder().CountAndCheckFailure("AddFunctionToPackage")) return kFailure;
    auto it = packages_.find(text(package));
    if (!function || it == packages_.end()) return kFailure;
    it->second.functions.push_back(function);
    return 0;
}

VLKCke::Boolean TypeDictionary::RequireLibrary(const char* libraryName) {
    // std::string can't be built from a null pointer, so null is turned into an empty name first.
    std::string name = libraryName ? libraryName : "";
    Recorder().Record("RequireLibrary(" + name + ")");
    // Not counted for planned failures; a test gets False by calling ForgetLibrary beforehand.
    return libraries_.count(name) ? VLKCke::True : VLKCke::False;
}

void TypeDictionary::DefineType(const std::string& name, const VLKIType_var& type) { types_[name] = type; }

const TypeDictionary::Package* TypeDictionary::FindPackage(const std::string& name) const {
    auto it = packages_.find(name);
    // Points into the map. std::map does not move its elements, so the pointer stays valid while
    // further packages are added.
    return it == packages_.end() ? nullptr : &it->second;
}

VLKIType_var TypeDictionary::TypeNamed(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? VLKIType_var() : it->second;
}

// Gives the first match in the order of adding, as nothing refuses a second function of the same
// name. The pointer doesn't own the function; the handle in the package keeps it alive.
const Function* TypeDictionary::FunctionNamed(const std::string& package, const std::string& name) const {
    const Package* p = FindPackage(package);
    if (!p) return nullptr;
    for (const auto& f : p->functions)
        if (auto* fn = dynamic_cast<Function*>(f->GetImpl(0)); fn && fn->NameText() == name) return fn;
    return nullptr;
}

// Replaces both at once: installing only a dictionary also removes the factory installed before.
void Install(TypeDictionary* dictionary, FunctionFactory* factory) {
    std::lock_guard lock(g_installMutex);
    delete g_dictionary;
    delete g_factory;
    g_dictionary = dictionary ? new VLKITypeDictionary_var(static_cast<VLKITypeDictionary*>(dictionary)) : nullptr;
    g_factory = factory ? new VLKICkeFunctionFactory_var(static_cast<VLKICkeFunctionFactory*>(factory)) : nullptr;
}

// Leaves value_ alone, so Value() goes on giving the value from construction. ValuateObject shares
// the counter but stores its object separately.
void Parm::Valuate(const VLKICkeValue_var& value) {
    ++valuations_;
    valuatedValue_ = value;
}

void Parm::ValuateObject(const VLKBaseUnknown_var& object) {
    ++valuations_;
    valuatedObject_ = object;
}

}  // namespace knowledge_standin

VLKITypeDictionary_var VLKGlobalFunctions::GetTypeDictionary() {
    // Held until the returned handle is copied, so a concurrent Install can't delete the original
    // in the middle of the copy.
    std::lock_guard lock(knowledge_standin::g_installMutex);
    return knowledge_standin::g_dictionary ? *knowledge_standin::g_dictionary : VLKITypeDictionary_var();
}

VLKICkeFunctionFactory_var VLKCkeGlobalFunctions::GetFunctionFactory() {
    std::lock_guard lock(knowledge_standin::g_installMutex);
    return knowledge_standin::g_factory ? *knowledge_standin::g_factory : VLKICkeFunctionFactory_var();
}

VLKICkeType_var VLKParmDictionary::LengthType() {
    // Created on first use and kept for the whole process, so all callers share one type object
    // whichever dictionary is installed.
    static VLKICkeType_var* type = new VLKICkeType_var(
        knowledge_standin::Adopt<VLKICkeType_var>(new knowledge_standin::Type("Length", "magnitude")));
    return *type;
}

VLKICkeType_var VLKParmDictionary::IntegerType() {
    static VLKICkeType_var* type = new VLKICkeType_var(
        knowledge_standin::Adopt<VLKICkeType_var>(new knowledge_standin::Type("Integer", "magnitude")));
    return *type;
}

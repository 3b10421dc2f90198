#pragma once
// Stand-ins for the knowledge engine: a type dictionary that keeps packages, types and functions
// with their parents, modes and arguments; a function factory; function objects that can run
// their evaluator; knowledge parameters and values. Every call is recorded in one call log in
// order, and any recorded operation can be told to fail on its Nth call.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "knowledge/VLKGlobalFunctions.h"
#include "kx0group/VLKComponent.h"
#include "kx0group/VLKStandInRecorder.h"

namespace knowledge_standin {

// The log and failure plan shared by every knowledge stand-in. Operation names for FailNth:
// "CreatePackage", "AddTypeToPackage", "FindTypeByName", "CreateType", "AddFunctionToPackage",
// "CreateFunction", "CreateArg", "AddArgument".
VLKStandInRecorder& Recorder();

// A type of the dictionary. `origin` tells apart same-named types of different sources
// ("dictionary" or "magnitude").
class Type : public VLKComponent<VLKICkeType> {
public:
    Type(std::string name, std::string origin, VLKUnicodeString displayName = {}, VLKIType_var parent = {});
    VLKUnicodeString Name() const override { return VLKUnicodeString(name_); }
    const std::string& NameText() const { return name_; }
    const std::string& Origin() const { return origin_; }
    const VLKUnicodeString& DisplayName() const { return display_; }
    const VLKIType_var& Parent() const { return parent_; }

private:
    std::string name_, origin_;
    VLKUnicodeString display_;
    VLKIType_var parent_;
};

// A type that is a VLKIType but not a VLKICkeType.
class PlainType : public VLKComponent<VLKIType> {
public:
    explicit PlainType(std::string name) : name_(std::move(name)) {}
    VLKUnicodeString Name() const override { return VLKUnicodeString(name_); }

private:
    std::string name_;
};

// "Name" or "Name(magnitude)" for the log; "null" for a null handle.
std::string Describe(const VLKBaseUnknown_var& type);

class Arg : public VLKComponent<VLKICkeArg> {
public:
    Arg(std::string name, VLKICkeType_var type) : name_(std::move(name)), type_(std::move(type)) {}
    VLKUnicodeString Name() const override { return VLKUnicodeString(name_); }
    const std::string& NameText() const { return name_; }
    const VLKICkeType_var& ArgType() const { return type_; }

private:
    std::string name_;
    VLKICkeType_var type_;
};

class Function : public VLKComponent<VLKICkeFunction> {
public:
    Function(std::string name, VLKICkeType_var returnType, VLKCkeEvaluator evaluator, VLKCkeCheckUnitFunction check);
    void SetMode(int mode) override;
    int AddArgument(const VLKICkeArg_var& argument) override;

    const std::string& NameText() const { return name_; }
    const VLKICkeType_var& ReturnType() const { return returnType_; }
    VLKCkeEvaluator Evaluator() const { return evaluator_; }
    VLKCkeCheckUnitFunction Check() const { return check_; }
    int Mode() const { return mode_; }  // 0 when never set
    bool ModeSetBeforeFirstArgument() const { return modeBeforeArgs_; }
    const std::vector<VLKICkeArg_var>& Arguments() const { return args_; }
    // Runs the evaluator as the knowledge engine would.
    void Evaluate(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) const;

private:
    std::string name_;
    VLKICkeType_var returnType_;
    VLKCkeEvaluator evaluator_;
    VLKCkeCheckUnitFunction check_;
    int mode_ = 0;
    bool modeBeforeArgs_ = false;
    std::vector<VLKICkeArg_var> args_;
};

class FunctionFactory : public VLKComponent<VLKICkeFunctionFactory> {
public:
    VLKICkeFunction_var CreateFunction(const VLKUnicodeString& name, const VLKICkeType_var& returnType,
                                       VLKCkeEvaluator evaluator, VLKCkeCheckUnitFunction check, int flag) override;
    VLKICkeArg_var CreateArg(const VLKUnicodeString& name, const VLKICkeType_var& type, int flag) override;
};

class TypeDictionary : public VLKComponent<VLKITypeDictionary> {
public:
    struct Package {
        std::vector<std::string> prerequisites;
        std::vector<VLKIType_var> types;
        std::vector<VLKICkeFunction_var> functions;
    };

    // Knows the libraries "VLKGSMLunvexFunctions" and "Standard", the package "Standard" and the
    // types "Plane", "Integer", "Real" and "String".
    TypeDictionary();

    int CreatePackage(const VLKUnicodeString& name, const VLKListValVLKUnicodeString& prerequisites) override;
    int AddTypeToPackage(const VLKIType_var& type, const VLKUnicodeString& package, int flag) override;
    int FindTypeByName(const VLKUnicodeString& name, VLKIType_var& type) override;
    int CreateType(const VLKUnicodeString& name, const VLKUnicodeString& displayName, const VLKIType_var& parent,
                   VLKIType_var& type, const VLKListValVLKAttributeInfos& attributes, int flag) override;
    int AddFunctionToPackage(const VLKICkeFunction_var& function, const VLKUnicodeString& package) override;
    VLKCke::Boolean RequireLibrary(const char* libraryName) override;

    // Replaces what a name finds; a null handle makes the lookup succeed with a null type.
    void DefineType(const std::string& name, const VLKIType_var& type);
    void ForgetLibrary(const std::string& name) { libraries_.erase(name); }
    // CreateType then makes a type of this name that is not a VLKICkeType.
    void MakePlainOnCreate(const std::string& name) { plainOnCreate_.insert(name); }
    const std::map<std::string, Package>& Packages() const { return packages_; }
    const Package* FindPackage(const std::string& name) const;
    // The type created or defined under a name, or null.
    VLKIType_var TypeNamed(const std::string& name) const;
    // A function added to a package, as the stand-in's own class; null when none.
    const Function* FunctionNamed(const std::string& package, const std::string& name) const;

private:
    std::set<std::string> libraries_;
    std::set<std::string> plainOnCreate_;
    std::map<std::string, VLKIType_var> types_;
    std::map<std::string, Package> packages_;
};

// Installs the dictionary and factory that VLKGlobalFunctions and VLKCkeGlobalFunctions hand out
// (either may be null); Install() with no arguments uninstalls both.
void Install(TypeDictionary* dictionary = nullptr, FunctionFactory* factory = nullptr);

// A knowledge value with fixed readings. Records which readings were taken, in order
// ("integer", "real", "object"), so tests can tell which one a caller relied on.
class Value : public VLKComponent<VLKICkeValue> {
public:
    Value(int integer, double real, VLKBaseUnknown_var object = {})
        : integer_(integer), real_(real), object_(std::move(object)) {}
    explicit Value(VLKBaseUnknown_var object) : Value(0, 0.0, std::move(object)) {}
    int AsInteger() const override {
        readings_.push_back("integer");
        return integer_;
    }
    double AsReal() const override {
        readings_.push_back("real");
        return real_;
    }
    VLKBaseUnknown_var AsObject() const override {
        readings_.push_back("object");
        return object_;
    }

    const std::vector<std::string>& Readings() const { return readings_; }

private:
    int integer_;
    double real_;
    VLKBaseUnknown_var object_;
    mutable std::vector<std::string> readings_;
};

// A knowledge parameter. Records how it was valuated.
class Parm : public VLKComponent<VLKICkeParm> {
public:
    explicit Parm(VLKICkeValue_var value = {}) : value_(std::move(value)) {}
    VLKICkeValue_var Value() const override { return value_; }
    void Valuate(const VLKICkeValue_var& value) override;
    void ValuateObject(const VLKBaseUnknown_var& object) override;

    int Valuations() const { return valuations_; }
    const VLKICkeValue_var& ValuatedValue() const { return valuatedValue_; }
    const VLKBaseUnknown_var& ValuatedObject() const { return valuatedObject_; }

private:
    VLKICkeValue_var value_;
    int valuations_ = 0;
    VLKICkeValue_var valuatedValue_;
    VLKBaseUnknown_var valuatedObject_;
};

// Handle over a freshly made object, taking over its creator's reference.
template <class Handle, class T>
Handle Adopt(T* object) {
    VLKBaseUnknown_var owner;
    owner.Attach(object->GetImpl(0));
    return Handle(owner);
}

}  // namespace knowledge_standin

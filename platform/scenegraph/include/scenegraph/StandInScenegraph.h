#pragma once
// Stand-ins for the product loader's inputs and the light-visualization manager. The manager's
// four queries answer what a test sets and record the order they were called in.
#include <memory>
#include <string>
#include <vector>

#include "kx0group/VLKComponent.h"
#include "scenegraph/IPLMHelper.h"
#include "scenegraph/VLKILightVisuMngt.h"

namespace scenegraph_standin {

// An input with or without a model identificator.
class Input : public sg::IPLMInput {
public:
    explicit Input(VLKModelIdentificator* identificator) : identificator_(identificator) {}
    VLKModelIdentificator* GetModelIdentificator() override { return identificator_; }

private:
    VLKModelIdentificator* identificator_;
};

class LightVisuManager : public VLKComponent<VLKILightVisuMngt> {
public:
    struct NameAnswer {
        VLKResult result = 0;
        std::wstring name;  // written to the caller's name, even when result is negative
    };
    NameAnswer primaryName, fallbackName;
    VLKRepPath primaryPath{nullptr}, fallbackPath{nullptr};
    std::vector<std::string> calls;

    VLKResult GetFallbackRepPath(VLKRepPath& path) override;
    VLKResult GetRepPath(VLKRepPath& path) override;
    VLKResult GetName(VLKUnicodeString& name) override;
    VLKResult GetFallbackName(VLKUnicodeString& name) override;
};

}  // namespace scenegraph_standin

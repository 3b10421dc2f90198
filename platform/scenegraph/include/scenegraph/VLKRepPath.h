#pragma once
// Scene-graph paths: a viewpoint and the chain of representation names under it.
#include <string>
#include <vector>

// A viewpoint of the scene graph, known by name.
class VLKViewpoint {
public:
    explicit VLKViewpoint(std::wstring name) : name_(std::move(name)) {}
    const std::wstring& Name() const { return name_; }

private:
    std::wstring name_;
};

class VLKRepPath {
public:
    // A path from a viewpoint; a null viewpoint and no representations is the empty path.
    explicit VLKRepPath(VLKViewpoint* viewpoint) : viewpoint_(viewpoint) {}
    VLKRepPath(const VLKRepPath&) = default;
    VLKRepPath(VLKRepPath&& other) noexcept;
    VLKRepPath& operator=(const VLKRepPath&) = default;
    VLKRepPath& operator=(VLKRepPath&& other) noexcept;
    ~VLKRepPath() = default;

    void AddRep(std::wstring name) { reps_.push_back(std::move(name)); }
    VLKViewpoint* Viewpoint() const { return viewpoint_; }
    void SetViewpoint(VLKViewpoint* viewpoint) { viewpoint_ = viewpoint; }
    const std::vector<std::wstring>& Reps() const { return reps_; }
    bool IsEmpty() const { return !viewpoint_ && reps_.empty(); }
    friend bool operator==(const VLKRepPath&, const VLKRepPath&) = default;

private:
    VLKViewpoint* viewpoint_;
    std::vector<std::wstring> reps_;
};

/*
 * Turns kernel data into a model::Model for the target file. The unit factor is worked out first,
 * then the description takes one of three ways: loose entities become one part, "Flatten" gathers
 * each placed body into one part, and otherwise the model tree is kept as references and
 * instances. Bodies go through the kernel's save buffer, and one that must move is restored as a
 * copy first, so the caller's data keeps its coordinates. Failures along the way are raised as
 * WriteFailure.
 */
#include "kernel_description.h"

#include "ostrel/model/model_io.h"
#include "pending_file.h"
#include "tree_shape.h"

#include <tesk/assembly.h>
#include <tesk/attributes.h>
#include <tesk/entity.h>
#include <tesk/geometry.h>
#include <tesk/kernel_file.h>
#include <tesk/topology.h>

#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace ostrel::connect::detail {
using ostrel::detail::WriteFailure;

namespace {

using ostrel::detail::shapeOf;
using ostrel::detail::TreeShape;

// Each wchar_t is taken as one whole code point. Invalid ones become U+FFFD beforehand, because
// the checked utf8::utf32to8 throws on them.
std::string utf8Of(const std::wstring& text) {
    std::u32string points;
    points.reserve(text.size());
    for (wchar_t c : text) {
        const auto point = static_cast<char32_t>(c);
        // Surrogates and values past Unicode have no UTF-8 form.
        const bool valid = point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
        points.push_back(valid ? point : U'\uFFFD');
    }
    std::string out;
    utf8::utf32to8(points.begin(), points.end(), std::back_inserter(out));
    return out;
}

// Millimetres per unit; none for a code the engine does not know.
std::optional<double> millimetresPer(QOBIUnitValue unit) {
    switch (unit) {
        case QOBIUnitValue::First: return 1.0;  // a unit without a name: taken as it is
        case QOBIUnitValue::Nanometre: return 1e-6;
        case QOBIUnitValue::Micrometre: return 1e-3;
        case QOBIUnitValue::Millimetre: return 1.0;
        case QOBIUnitValue::Centimetre: return 10.0;
        case QOBIUnitValue::Decimetre: return 100.0;
        case QOBIUnitValue::Metre: return 1000.0;
        case QOBIUnitValue::Inch: return 25.4;
        case QOBIUnitValue::Foot: return 304.8;
        case QOBIUnitValue::Mile: return 1609344.0;
        case QOBIUnitValue::Kilometre: return 1e6;
        case QOBIUnitValue::MilliInch: return 0.0254;
        case QOBIUnitValue::MicroInch: return 0.0000254;
    }
    return std::nullopt;
}

// The factor that turns a length in `from` into one in `to`, by way of millimetres: inch to metre
// is 25.4 / 1000 = 0.0254. When both codes are unknown, the message names `from`.
double unitScale(QOBIUnitValue from, QOBIUnitValue to) {
    const auto fromMm = millimetresPer(from);
    const auto toMm = millimetresPer(to);
    if (!fromMm || !toMm) {
        throw WriteFailure("units " + std::to_string(static_cast<int>(!fromMm ? from : to)) +
                           " are no length unit this engine knows");
    }
    return *fromMm / *toMm;
}

model::Signature signatureFor(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    if (auto signature = model::signatureForTarget(name)) return *signature;
    throw WriteFailure(name + ": files of this ending are not written by this engine");
}

// std::to_chars without a precision gives the shortest text that reads back as the same double,
// whatever the locale. It writes no terminating null, so the string is built from the end pointer.
std::string realText(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The value is kept as text beside a tag for its type; a type without a case here keeps its name
// and gets an empty text.
model::TypedOption typed(const QOBIOptions::Entry& entry) {
    const QOBIValue& value = entry.value;
    switch (value.GetType()) {
        case QOBIValue::kTypeInt: return {entry.name, model::IntegerOption, std::to_string(value.GetInt())};
        case QOBIValue::kTypeDouble: return {entry.name, model::RealOption, realText(value.GetDouble())};
        case QOBIValue::kTypeString: return {entry.name, model::TextOption, value.GetString()};
        case QOBIValue::kTypeWString: return {entry.name, model::WideTextOption, utf8Of(value.GetWString())};
        case QOBIValue::kTypeBool: return {entry.name, model::FlagOption, value.GetBool() ? "true" : "false"};
        default: return {entry.name, model::NoValueOption, ""};
    }
}

void check(const outcome& result, const std::string& what) {
    if (!result.ok()) throw WriteFailure(what + ": " + result.get_error_info()->error_message());
}

// A reference without a transform places its model at the identity.
QOBtransf placementOf(const ASM_MODEL_REF& reference) {
    return reference.transform() != nullptr ? reference.transform()->transform() : QOBtransf();
}

// Deletes restored copies however the writing ends.
struct CopyGuard {
    ENTITY_LIST list;
    ~CopyGuard() { api_del_entity_list(list); }
};

// The body's kernel file data, moved by `placement` when given; the caller's body stays as
// it is (a copy is moved).
model::Body saveBody(BODY* body, const std::optional<QOBtransf>& placement) {
    ENTITY_LIST one;
    one.add(body);
    model::Body saved;
    check(api_save_entity_list_to_buffer(one, saved.kernel.bytes), "saving a body");
    // With nothing to move, the first save is already the answer, and the restore, transform and
    // second save are spared.
    if (!placement || placement->identity()) return saved;
    // The guard is declared before the restore, so the copies are deleted also when a check below
    // throws. The list `one` has no guard because its body belongs to the caller.
    CopyGuard copy;
    check(api_restore_entity_list_from_buffer(saved.kernel.bytes.data(), saved.kernel.bytes.size(), copy.list),
          "copying a body");
    for (ENTITY* entity : copy.list) check(api_transform_entity(entity, *placement), "placing a body");
    // Until here the bytes hold the unmoved body, which the restore above read; they are emptied
    // so the second save starts from an empty buffer.
    saved.kernel.bytes.clear();
    check(api_save_entity_list_to_buffer(copy.list, saved.kernel.bytes), "saving a placed body");
    return saved;
}

void addBodies(const ENTITY_LIST& entities, const std::optional<QOBtransf>& placement, std::vector<model::Body>& out) {
    for (ENTITY* entity : entities) {
        if (is_BODY(entity)) out.push_back(saveBody(static_cast<BODY*>(entity), placement));
    }
}

// Maps 0..1 to the full 16-bit range, rounded to nearest: 0.5 gives 32767.5 and so 32768. Values
// outside are clamped first, as the cast would otherwise wrap them.
std::uint16_t channel(double value) {
    return static_cast<std::uint16_t>(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0));
}

std::string modelName(const asm_model* model) { return utf8Of(model->model_info().get_model_name()); }

// The names of the components one reference deep, by the reference that is their path.
std::map<const ASM_MODEL_REF*, std::wstring> componentNames(asm_model* parent) {
    std::map<const ASM_MODEL_REF*, std::wstring> names;
    component_handle_list components;
    asm_get_options oneDeep;
    oneDeep.set_request(0);
    // A failed query is no error here: the empty map makes instanceOf fall back to the model's own
    // name.
    if (!asmi_model_get_components(parent, components, &oneDeep).ok()) return names;
    for (component_handle* component : components) {
        if (component->get_path().size() == 1) names[component->get_path().front()] = component->get_name();
    }
    return names;
}

class Description {
public:
    Description(const KernelWrite& write, double scale) : m_write(write), m_scale(scale) {}

    model::Model build() {
        model::Model out;
        out.signature = signatureFor(m_write.target);
        out.units = static_cast<std::int32_t>(m_write.targetUnit);
        out.document.fileName = m_write.target.filename().string();
        const TeskContent& source = *m_write.source;
        std::vector<asm_model*> roots;
        if (source.role == TeskContent::Role::ModelSource) {
            for (asm_model* root : *source.sourceModels) {
                if (root != nullptr) roots.push_back(root);
            }
            // This has to come before either walk of the tree: placeEveryBody keeps no record of
            // visited models and would never finish on an assembly that contains itself.
            refuseBadShape(roots);
        }
        const bool flatten = flag("Flatten");
        if (source.role == TeskContent::Role::EntitySource) {
            lonePart(out, m_write.target.stem().string(),
                     [&](std::vector<model::Body>& bodies) { addBodies(*source.sourceEntities, scaling(), bodies); });
        } else if (flatten) {
            // The lone part takes the first root's name, or the target's file name without its
            // ending when there is no root.
            const std::string name = roots.empty() ? m_write.target.stem().string() : modelName(roots.front());
            lonePart(out, name, [&](std::vector<model::Body>& bodies) { placeEveryBody(roots, bodies); });
        } else {
            describeTree(out, roots);
        }
        out.written = record();
        return out;
    }

private:
    bool flag(std::string_view name) const {
        const QOBIValue* value = m_write.options != nullptr ? m_write.options->Find(name) : nullptr;
        // Only a boolean true switches the option on; an integer 1 or the text "true" counts as
        // off.
        return value != nullptr && value->GetType() == QOBIValue::kTypeBool && value->GetBool();
    }

    std::optional<QOBtransf> scaling() const {
        // No transform at all for a factor of 1, give or take rounding, so that saveBody can skip
        // copying the bodies.
        if (std::abs(m_scale - 1.0) <= 1e-12) return std::nullopt;
        return scale_transf(m_scale);
    }

    void refuseBadShape(const std::vector<asm_model*>& roots) const {
        // A model referenced twice appears twice among the children.
        const TreeShape<asm_model*> shape = shapeOf(roots, [](asm_model* model) {
            std::vector<asm_model*> children;
            for (const ASM_MODEL_REF* reference : model->model_refs()) children.push_back(reference->model());
            return children;
        });
        if (!shape.cycle.empty()) {
            throw WriteFailure(modelName(shape.cycle.front()) + ": the assembly contains itself");
        }
        // A depth equal to the limit is still accepted.
        if (shape.depth > model::Limits::kAssemblyDepth) {
            throw WriteFailure("the assembly is " + std::to_string(shape.depth) + " models deep; files hold at most " +
                               std::to_string(model::Limits::kAssemblyDepth));
        }
    }

    // Builds a structure of one part and one root instance. The id 1 ties the three records
    // together: the reference carries it, the root instance targets it and the part data names it.
    // `fill` supplies the bodies.
    template <class FillBodies>
    static void lonePart(model::Model& out, const std::string& name, FillBodies fill) {
        model::Reference part;
        part.id = 1;
        part.name = name;
        part.part = true;
        out.structure.productName = name;
        out.structure.references.push_back(part);
        model::Instance root;
        root.target = 1;
        root.name = name;
        out.structure.roots.push_back(root);
        model::Part data;
        data.reference = 1;
        fill(data.bodies);
        out.parts.push_back(std::move(data));
    }

    // Every body reached along every path, placed by the references on it (innermost first),
    // then scaled to the target's units. Depth first, children in order, without recursion.
    void placeEveryBody(const std::vector<asm_model*>& roots, std::vector<model::Body>& bodies) const {
        struct Step {
            asm_model* model;
            QOBtransf placement;
        };
        std::vector<Step> stack;
        const QOBtransf toUnits = scaling().value_or(QOBtransf());
        // The stack hands out what was pushed last, so roots and references are pushed in reverse:
        // for references B, C, C goes on first and B is taken first, with its whole subtree done
        // before C.
        for (auto root = roots.rbegin(); root != roots.rend(); ++root) stack.push_back({*root, QOBtransf()});
        while (!stack.empty()) {
            const Step step = stack.back();
            stack.pop_back();
            // Bodies are taken only from models that are not assemblies; an assembly hands on
            // nothing but its references.
            if (!step.model->model_info().model_has_asm()) {
                // The unit scale comes last, so it also scales the offsets gathered along the
                // path: with inches to millimetres, an offset of 2 becomes 50.8.
                addBodies(step.model->entities(), step.placement * toUnits, bodies);
                continue;
            }
            const auto& references = step.model->model_refs();
            for (auto reference = references.rbegin(); reference != references.rend(); ++reference) {
                // Under a root, a reference R1 leading to R2 gives the leaf R2 * R1. A model
                // reached by two paths is pushed twice and yields its bodies once per path.
                stack.push_back({(*reference)->model(), placementOf(**reference) * step.placement});
            }
        }
    }

    // One reference per model, numbered in the order they are met (breadth first from the
    // roots); each assembly's instances in its references' order.
    void describeTree(model::Model& out, const std::vector<asm_model*>& roots) const {
        std::map<const asm_model*, std::uint32_t> ids;
        std::vector<asm_model*> order;
        // Gives a model its number on first meeting and queues it in `order`; later meetings
        // return the same number. The id is always the index in `order` plus one, which the loop
        // below relies on. Root A with references B, B, C gives A = 1, B = 2, C = 3, and A's
        // instances target 2, 2, 3.
        const auto idOf = [&](asm_model* model) {
            const auto [known, added] = ids.emplace(model, static_cast<std::uint32_t>(order.size() + 1));
            if (added) order.push_back(model);
            return known->second;
        };
        for (asm_model* root : roots) {
            model::Instance instance;
            instance.target = idOf(root);
            instance.name = modelName(root);
            out.structure.roots.push_back(instance);
        }
        if (!roots.empty()) out.structure.productName = modelName(roots.front());
        const std::optional<QOBtransf> toUnits = scaling();
        // `order` grows while this loop runs, since idOf appends newly met children. Hence the
        // index and the size read anew each time; an iterator could be invalidated by an append.
        for (std::size_t i = 0; i < order.size(); ++i) {
            asm_model* model = order[i];
            model::Reference reference;
            reference.id = static_cast<std::uint32_t>(i + 1);
            reference.name = modelName(model);
            reference.part = !model->model_info().model_has_asm();
            if (reference.part) {
                model::Part data;
                data.reference = reference.id;
                // Part bodies are stored in target units here, so instances must not scale them
                // again.
                addBodies(model->entities(), toUnits, data.bodies);
                out.parts.push_back(std::move(data));
            } else {
                const auto names = componentNames(model);
                for (ASM_MODEL_REF* modelRef : model->model_refs()) {
                    reference.instances.push_back(instanceOf(*modelRef, idOf(modelRef->model()), names));
                }
            }
            out.structure.references.push_back(std::move(reference));
        }
    }

    model::Instance instanceOf(ASM_MODEL_REF& modelRef, std::uint32_t target,
                               const std::map<const ASM_MODEL_REF*, std::wstring>& names) const {
        model::Instance instance;
        instance.target = target;
        const QOBtransf placement = placementOf(modelRef);
        // The matrix is stored row by row, so row 1, column 2 lands at index 5. The transform
        // keeps its uniform scaling apart from the affine part, so it is multiplied in here.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                instance.matrix[static_cast<std::size_t>(row * 3 + column)] = placement.affine().element(row, column) *
                                                                              placement.scaling();
            }
            // Only the offset is converted to the target's units; the matrix has no length in it,
            // and the bodies it acts on are already converted. An offset of 2 inches is written as
            // 50.8 for a target in millimetres.
            instance.translation[static_cast<std::size_t>(row)] = placement.translation().component(row) * m_scale;
        }
        rgb_color colour;
        int found = 0;
        // The colour is set only when the call succeeded and found one; otherwise the instance has
        // no colour of its own.
        if (api_rh_get_entity_rgb(&modelRef, colour, 0, found).ok() && found != 0) {
            instance.rgb = model::Rgb16{channel(colour.red()), channel(colour.green()), channel(colour.blue())};
        }
        for (ATTRIB* attribute = modelRef.attrib(); attribute != nullptr; attribute = attribute->next()) {
            if (is_ATTRIB_RENDER(attribute)) {
                // The file holds opacity, the opposite of transparency: 0.25 gives 0.75 and so
                // 49151. If several such attributes hang on the reference, the last one counts.
                instance.alpha = channel(1.0 - static_cast<ATTRIB_RENDER*>(attribute)->transparency());
            }
        }
        const auto named = names.find(&modelRef);
        instance.name = named != names.end() ? utf8Of(named->second) : modelName(modelRef.model());
        return instance;
    }

    // Records the options as they were given, whether or not this writer acted on them.
    // "SaveVersion" is in the list and also copied as text into its own field.
    model::WriterRecord record() const {
        model::WriterRecord written;
        if (m_write.options != nullptr) {
            for (const QOBIOptions::Entry& entry : m_write.options->Entries())
                written.legacyOptions.push_back(typed(entry));
            if (const QOBIValue* version = m_write.options->Find("SaveVersion")) {
                written.saveVersion = typed({"SaveVersion", *version}).value;
            }
        }
        written.units = static_cast<std::int32_t>(m_write.targetUnit);
        written.sourceUnits = static_cast<std::int32_t>(m_write.sourceUnit);
        written.call = "QOBIConverter::Convert";
        return written;
    }

    // A reference, not a copy: the KernelWrite must outlive this object, as it does in
    // describeKernelData, which builds and uses it within one expression.
    const KernelWrite& m_write;
    double m_scale;
};

}  // namespace

// The unit factor is computed before build() runs, so an unknown unit is reported ahead of a bad
// file ending or tree.
model::Model describeKernelData(const KernelWrite& write) {
    return Description(write, unitScale(write.sourceUnit, write.targetUnit)).build();
}

}  // namespace ostrel::connect::detail

/*
 * Turns a kernel capture into an exchange capture in the annotation set: its name and id, the ids
 * of its member entities and, where there is one, its camera. The members are not converted here.
 * They are referred to by the text of their ATTRIB_XTESK_ID attribute.
 */
#include "import_connect/named_attribute_text.h"
#include "import_connect/pmi_converters.h"
#include "ostrel/pmi/pmi_entities.h"

namespace zqk::ostrel::connect {
namespace {

ExcVector3d vector3(double x, double y, double z) { return ExcVector3d(x, y, z); }

ExcCamera convertCamera(const QOBXPMI_CAMERA& source) {
    ExcCamera camera;
    if (const wchar_t* name = source.GetName()) camera.setName(name);
    const QOBposition eye = source.GetOrigin();
    const QOBposition target = source.GetTargetPosition();
    // Up comes from the view direction normal; the viewing direction itself is given by the eye
    // and the target.
    const QOBvector up = source.GetViewDirectionNormal();
    camera.setEye(vector3(eye.x(), eye.y(), eye.z()));
    camera.setTarget(vector3(target.x(), target.y(), target.z()));
    camera.setUp(vector3(up.x(), up.y(), up.z()));
    // Type 1 is perspective and takes a view angle; each other type value is handled as
    // orthographic and takes a zoom factor.
    if (source.GetType() == 1) {
        double angle = 0.0;
        source.GetViewAngle(angle);
        camera.setType(ExcCamera::EType::Perspective);
        camera.setPerspectiveViewAngle(angle);
    } else {
        double zoom = 0.0;
        source.GetZoom(zoom);
        camera.setType(ExcCamera::EType::Orthographic);
        camera.setOrthographicZoomFactor(zoom);
    }
    return camera;
}

}  // namespace

void convertCapture(std::uint64_t& counter, const ENTITY* entity, ExcPMIAnnotationSet& set) {
    if (!is_QOBXPMI_CAPTURE(entity)) return;
    const auto* source = dynamic_cast<const QOBXPMI_CAPTURE*>(entity);
    if (!source) return;
    auto capture = std::make_shared<ExcPMICapture>();
    applyNameAndId(counter, source, *capture);
    for (const ENTITY* member : source->get_entities()) {
        // A member without this text is left out, so the capture can list fewer ids than the
        // source has members.
        std::wstring id = readNamedAttributeText(member, "ATTRIB_XTESK_ID");
        if (!id.empty()) capture->addAnnotationId(std::move(id));
    }
    if (const QOBXPMI_CAMERA* camera = source->GetCamera()) capture->setCamera(convertCamera(*camera));
    set.addCapture(std::move(capture));
}

}  // namespace zqk::ostrel::connect

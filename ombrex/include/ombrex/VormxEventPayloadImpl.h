#pragma once
// VormxEventPayloadImpl: what the callbacks of one publication receive. Filled at
// construction; afterwards only Publish changes it, and only its emitter when that was null.
#include <optional>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxEventTypes.h"
#include "ombrex/VormxBuild.h"
#include "vormwerkcore/VormxBaseImpl.h"
#include "vormwerkcore/VormxJSON.h"

class OMBREX_API VormxEventPayloadImpl : public VormxBaseImpl {
  VormxDeclareClass(VormxEventPayloadImpl)

      public :
      // The emitter the payload names (not owned), possibly null.
      VormxEventsEmitterImpl* GetEventEmitter();
  // The value, or null when none was given.
  const VormxValue* GetValue();
  Vormx::PayloadValues GetValuesByString();
  // The JSON value, or the null JSON value when none was given.
  VormxJSONValue GetJSONValue();

 protected:
  VormxEventPayloadImpl();
  explicit VormxEventPayloadImpl(VormxEventsEmitterImpl* emitter);
  explicit VormxEventPayloadImpl(const VormxJSONValue& json);
  explicit VormxEventPayloadImpl(const Vormx::PayloadValues& valuesByString);
  VormxEventPayloadImpl(const VormxValue& value, const Vormx::PayloadValues& valuesByString);
  ~VormxEventPayloadImpl() override;

 private:
  friend class VormxEventsEmitterImpl;
  void _SetEventEmitter(VormxEventsEmitterImpl* emitter);

  VormxEventsEmitterImpl* m_emitter = nullptr;
  std::optional<VormxValue> m_value;
  Vormx::PayloadValues m_valuesByString;
  std::optional<VormxJSONValue> m_json;
};

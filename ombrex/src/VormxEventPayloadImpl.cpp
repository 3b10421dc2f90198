/*
 * Carries what a subscriber learns about a published event: a value, a table of values by string,
 * a JSON value and the emitter. Each part may be unset, and the emitter's Publish fills in itself
 * where a payload names none.
 */
#include "ombrex/VormxEventPayloadImpl.h"

#include "ombrex/VormxModuleObjects.h"

VormxEventPayloadImpl::VormxEventPayloadImpl() = default;
VormxEventPayloadImpl::VormxEventPayloadImpl(VormxEventsEmitterImpl* emitter) : m_emitter(emitter) {}
VormxEventPayloadImpl::VormxEventPayloadImpl(const VormxJSONValue& json) : m_json(json) {}
VormxEventPayloadImpl::VormxEventPayloadImpl(const Vormx::PayloadValues& valuesByString)
    : m_valuesByString(valuesByString) {}
VormxEventPayloadImpl::VormxEventPayloadImpl(const VormxValue& value, const Vormx::PayloadValues& valuesByString)
    : m_value(value), m_valuesByString(valuesByString) {}

// The emitter goes first; the members follow in reverse order (JSON value, table, value).
VormxEventPayloadImpl::~VormxEventPayloadImpl() { m_emitter = nullptr; }

VormxEventsEmitterImpl* VormxEventPayloadImpl::GetEventEmitter() { return m_emitter; }

// The pointer leads into the payload, so it must not outlive it; null means no value.
const VormxValue* VormxEventPayloadImpl::GetValue() { return m_value ? &*m_value : nullptr; }

Vormx::PayloadValues VormxEventPayloadImpl::GetValuesByString() { return m_valuesByString; }

// Without JSON the caller gets a JSON null, not an error.
VormxJSONValue VormxEventPayloadImpl::GetJSONValue() { return m_json ? *m_json : Vormx::NullJSONValue(); }

void VormxEventPayloadImpl::_SetEventEmitter(VormxEventsEmitterImpl* emitter) { m_emitter = emitter; }

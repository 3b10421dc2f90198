#pragma once

class ENTITY_LIST;

namespace zqk {

// Strips the colour attributes (true colour, indexed colour and render material) from every
// body of the list and from each of the body's faces, before geometry is sent whose colour
// comes from elsewhere (an instance colour). Entries that are not bodies are passed over and
// keep their attributes; the bodies after them are still visited. Each body is handled in its
// own kernel API block, so a kernel failure on one body stays in that block, goes to the
// kernel's problem list, and the walk goes on. Only a kernel interruption leaves the function, as the kernel's interruption exception.
// Needs a started modeller on the calling thread (the main thread or a kernel worker).
void removeColorAttributes(ENTITY_LIST& list);

}  // namespace zqk

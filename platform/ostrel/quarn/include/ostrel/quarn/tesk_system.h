#pragma once
// The engine's kernel binding.
class ENTITY_LIST;

// Stands in for the engine's kernel system calls.
class QOBOstTeskSystem {
public:
    // Deletes the part entities of the list (those a part import restored; others in the list
    // are left alone) and empties the list. Journaled with the calling thread.
    static void ReleasePartEntities(ENTITY_LIST& entities);
};

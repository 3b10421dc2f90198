/*
 * Defines the identifier, meta object and handle members of the private node services.
 */
#include "quiskel/Q7RIPrivateNodesServices.h"

#include "Q7RInterfaceDefinition.h"

Q7R_DEFINE_INTERFACE(Q7RIPrivateNodesServices,
                     {0x449CC5E6, 0x15E6, 0x4378, {0x8D, 0x13, 0x4E, 0xE1, 0xB7, 0x12, 0x3F, 0xB7}})

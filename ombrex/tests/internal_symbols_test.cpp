// What the library's clients can reach by name: the public operations of the events and
// registries classes and the communication manager's protected statics are exported; the
// helpers used only inside the library, and the tests' access to the manager, are not.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <vector>

#include "ombrex/VormxVLKRegistriesManagerImpl.h"

namespace {

struct SymbolCase {
  const char* what;
  const char* symbol;
  bool exported;
};

TEST(InternalSymbolsTest, OnlyTheInterfaceIsExported) {
  // Keeps the library loaded in this program, whatever the linker would drop.
  ASSERT_FALSE(VormxVLKRegistriesManagerImpl::IsInitialized());
  const std::vector<SymbolCase> cases = {
      {"framework-object manager GetObject",
       "_ZN29VormxVLKRegistriesManagerImpl9GetObjectERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERK16VormxObjectRefID",
       true},
      {"framework-object manager GetObjectFromJSON",
       "_ZN29VormxVLKRegistriesManagerImpl17GetObjectFromJSONERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERK15VormxJSONObject",
       true},
      {"framework-object registry Register", "_ZN30VormxVLKReferencesRegistryImpl8RegisterEP14VLKBaseUnknown", true},
      {"framework-object registry RemoveObject", "_ZN30VormxVLKReferencesRegistryImpl12RemoveObjectEP14VLKBaseUnknown",
       true},
      {"registry object lookup", "_ZNK30VormxVLKReferencesRegistryImpl10_GetObjectERK16VormxObjectRefID", false},
      {"registry removal helper", "_ZN30VormxVLKReferencesRegistryImpl17_RemoveAndReleaseERK16VormxObjectRefID", false},
      {"registry lookup",
       "_ZN29VormxVLKRegistriesManagerImpl13_FindRegistryERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
       false},
      {"registry lookup with creation",
       "_ZN29VormxVLKRegistriesManagerImpl21_FindOrCreateRegistryERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE",
       false},
      {"manager singleton accessor", "_ZN26VormxRegistriesManagerImpl12_GetInstanceEv", false},
      {"manager table lookup",
       "_ZN26VormxRegistriesManagerImpl10_FindOrAddERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKN5Vormx8FunctionIFNS8_9SharedPtrI27VormxReferencesRegistryImplEEvEEE",
       false},
      // The communication manager's test access ships with the tests; the library exports none of it.
      {"manager test access: destroy", "_ZN31VormxCommunicationManagerAccess7DestroyEv", false},
      {"manager test access: hypervisor", "_ZN31VormxCommunicationManagerAccess13GetHypervisorEv", false},
      {"manager test access: context", "_ZN31VormxCommunicationManagerAccess10GetContextEv", false},
      {"manager test access: destruction callback",
       "_ZN31VormxCommunicationManagerAccess22HasDestructionCallbackERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES7_",
       false},
      {"manager test access: emit",
       "_ZN31VormxCommunicationManagerAccess12EmitRqmEventERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKN3Rqm10ParametersESt6vectorIS5_SaIS5_EE",
       false},
      {"manager protected registration",
       "_ZN29VormxCommunicationManagerImpl16_AddRemoteObjectERKN5Vormx9SharedPtrI25VormxBaseRemoteObjectImplEE", true},
      {"publication error guards",
       "_ZN22VormxEventsEmitterImpl15_CallSubscriberERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERKN5Vormx8FunctionIFvRKNS8_9SharedPtrI21VormxEventPayloadImplEEEEESE_",
       false},
  };
  for (const SymbolCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(::dlsym(RTLD_DEFAULT, c.symbol) != nullptr, c.exported) << c.symbol;
  }
}

}  // namespace

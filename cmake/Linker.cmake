# Links with lld where it is installed: the test programs carry full debug information, and
# the default linker spends several times as long on each of them.
find_program(ZQK_LLD NAMES ld.lld)
option(ZQK_USE_LLD "Link with lld when it is installed" ON)
if(ZQK_USE_LLD AND ZQK_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Debug information is kept whole but compressed (zlib) in objects and programs: every test
# program carries the full debug information of the libraries it links, and the plain and
# sanitizer builds side by side otherwise take several tens of gigabytes of disk.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
option(ZQK_COMPRESS_DEBUG_INFO "Compress debug sections where the compiler and linker can" ON)
if(ZQK_COMPRESS_DEBUG_INFO)
  check_cxx_compiler_flag(-gz ZQK_COMPILER_HAS_GZ)
  check_linker_flag(CXX -gz ZQK_LINKER_HAS_GZ)
  if(ZQK_COMPILER_HAS_GZ AND ZQK_LINKER_HAS_GZ)
    add_compile_options(-gz)
    add_link_options(-gz)
  endif()
endif()

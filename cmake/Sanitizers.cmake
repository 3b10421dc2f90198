# ZQK_SANITIZE=address builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# ZQK_SANITIZE=thread with ThreadSanitizer.
if(ZQK_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Undefined behaviour inside Debian's RapidJSON headers, not ours: see the file.
    add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/ubsan_system_headers.ignore)
  endif()
  add_link_options(-fsanitize=address,undefined)
elseif(ZQK_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ZQK_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ZQK_SANITIZE must be empty, 'address' or 'thread'")
endif()

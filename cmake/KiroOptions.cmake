# The SDK's own sources use Boost.Bind's global placeholders and Boost headers that Boost marks
# deprecated. A directory setting, not a target's: it is not exported, so consumers of the installed
# SDK are not asked for it (the public headers need neither).
add_compile_definitions(BOOST_BIND_GLOBAL_PLACEHOLDERS BOOST_ALLOW_DEPRECATED_HEADERS)

# Source locations compiled into messages (__FILE__) and debug information are relative to the
# repository, so that the binaries name no directory of the machine that built them.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
# A build ID in every binary: the Debian packages file the split debug symbols under it.
add_link_options(-Wl,--build-id=sha1)

# Warnings are errors in our own code; third-party headers come in as SYSTEM.
set(KIRO_WARNINGS -Wall -Wextra -Wpedantic -Werror -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # typeid(*pointer) on a smart pointer, as the tests use to name a case, is meant to be evaluated.
  list(APPEND KIRO_WARNINGS -Wno-potentially-evaluated-expression)
endif()

if(KIRO_SANITIZE STREQUAL "asan")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(KIRO_SANITIZE STREQUAL "tsan")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  # gcc warns that Boost.Asio's std::atomic_thread_fence is not instrumented; the fences it
  # pairs with are atomics TSan does see, so the warning is noise for us.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-tsan)
  endif()
  add_link_options(-fsanitize=thread)
elseif(NOT KIRO_SANITIZE STREQUAL "none")
  message(FATAL_ERROR "KIRO_SANITIZE must be none, asan or tsan")
endif()

if(KIRO_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "fuzz targets need clang")
  endif()
  # Instrument everything for coverage; the fuzz driver itself links -fsanitize=fuzzer.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# lld links the many test programs several times faster than the default linker; it is used when
# installed (scripts/install-deps.sh installs it). -DKIRO_USE_LLD=OFF keeps the default linker.
option(KIRO_USE_LLD "Link with lld when it is installed" ON)
if(KIRO_USE_LLD)
  find_program(KIRO_LLD_PROGRAM ld.lld)
  if(KIRO_LLD_PROGRAM)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Applies the project's warning set to one of our own targets.
function(kiro_target_warnings target)
  target_compile_options(${target} PRIVATE ${KIRO_WARNINGS})
endfunction()

if(KIRO_BUILD_SHARED)
  set(KIRO_LIBRARY_TYPE SHARED)
else()
  set(KIRO_LIBRARY_TYPE STATIC)
endif()

# Gives one of the SDK's libraries the project's version and its major number as SONAME.
function(kiro_library_version target)
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()

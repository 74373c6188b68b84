# Precompiled headers: the standard and third-party headers most of our sources include, parsed once
# per target instead of once per source file. They only shorten the build: gcc checks every use
# (-Winvalid-pch, an error with our warnings), and -DKIRO_PRECOMPILED_HEADERS=OFF builds without them
# (the fuzz build does, so that a missing #include in the SDK's sources still shows).
option(KIRO_PRECOMPILED_HEADERS "Precompile the common standard and third-party headers" ON)

# Included by most of the SDK's sources (measured from the build's dependency lists).
set(KIRO_PCH_SDK_HEADERS
  <algorithm> <functional> <map> <memory> <mutex> <sstream> <string> <vector>
  <boost/shared_ptr.hpp> <boost/make_shared.hpp> <boost/optional.hpp> <boost/function.hpp>
  <boost/bind/bind.hpp> <boost/noncopyable.hpp> <boost/system/error_code.hpp> <boost/chrono.hpp>
  <boost/unordered_map.hpp> <Eigen/Core> <json/json.h>)
# The platform library adds the TCP client's Asio.
set(KIRO_PCH_PLATFORM_HEADERS ${KIRO_PCH_SDK_HEADERS}
  <boost/asio/io_context.hpp> <boost/asio/ip/tcp.hpp> <boost/asio/post.hpp> <boost/asio/steady_timer.hpp>)
# Every test program: GoogleTest and GoogleMock on top of the SDK's set.
set(KIRO_PCH_TEST_HEADERS ${KIRO_PCH_SDK_HEADERS}
  <atomic> <chrono> <fstream> <iostream> <thread> <gtest/gtest.h> <gmock/gmock.h>)

# kiro_precompile_headers(<target> <header>...): gives the target its own precompiled headers.
function(kiro_precompile_headers target)
  if(KIRO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# kiro_reuse_precompiled_headers(<target> <from>): the target uses <from>'s precompiled headers; both
# must be compiled with the same options.
function(kiro_reuse_precompiled_headers target from)
  if(KIRO_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

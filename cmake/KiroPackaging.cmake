# Installation (GNUInstallDirs) and packaging of the SDK:
#   components Runtime (shared libraries, console tool, standalone fake controllers) and Development
#   (headers, CMake package "kiro", kiro.pc, library name links); cpack -G DEB makes one Debian
#   package of each.
include(CMakePackageConfigHelpers)

set(KIRO_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kiro)

# Installed programs find the SDK's libraries beside them in any prefix (a staging tree, an
# extracted package) without LD_LIBRARY_PATH.
set(_kiro_program_rpath "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
# kiro_platform finds kiro_framework beside itself, also where the loader does not look by default.
foreach(_kiro_library kiro_framework kiro_platform)
  get_target_property(_kiro_library_type ${_kiro_library} TYPE)
  if(_kiro_library_type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${_kiro_library} PROPERTIES INSTALL_RPATH "$ORIGIN")
  endif()
endforeach()
# The fake controllers are installed as soon as their targets exist (built with the tests).
set(_kiro_installed_targets kiro_framework kiro_platform)
foreach(_kiro_program locator_tool fake_controller fake_rest_controller)
  if(TARGET ${_kiro_program})
    set_target_properties(${_kiro_program} PROPERTIES INSTALL_RPATH "${_kiro_program_rpath}")
    install(TARGETS ${_kiro_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
    list(APPEND _kiro_installed_targets ${_kiro_program})
  endif()
endforeach()
# Builds exactly what the install rules take (and not the tests): with
# -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON, "cmake --build --target kiro_installables" followed by
# cmake --install or cpack packages the SDK without building the test suite.
add_custom_target(kiro_installables DEPENDS ${_kiro_installed_targets})

install(EXPORT kiroTargets NAMESPACE kiro:: DESTINATION ${KIRO_CMAKE_PACKAGE_DIR} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kiroConfig.cmake.in
  ${PROJECT_BINARY_DIR}/kiroConfig.cmake INSTALL_DESTINATION ${KIRO_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kiroConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kiroConfig.cmake ${PROJECT_BINARY_DIR}/kiroConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/KiroOpenCV.cmake
  DESTINATION ${KIRO_CMAKE_PACKAGE_DIR} COMPONENT Development)

# kiro.pc: its prefix is relative to the file, so the tree may be moved.
file(RELATIVE_PATH KIRO_PC_PREFIX_FROM_PCDIR
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" KIRO_PC_PREFIX_FROM_PCDIR "${KIRO_PC_PREFIX_FROM_PCDIR}")
set(KIRO_PC_BOOST_LIBS "")
foreach(_kiro_boost system thread filesystem chrono date_time locale atomic)
  string(APPEND KIRO_PC_BOOST_LIBS " -lboost_${_kiro_boost}")
endforeach()
string(STRIP "${KIRO_PC_BOOST_LIBS}" KIRO_PC_BOOST_LIBS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/kiro.pc.in ${PROJECT_BINARY_DIR}/kiro.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kiro.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT Development)

# ---- Debian packages ---------------------------------------------------------------------------
set(KIRO_PACKAGE_CONTACT "kiro SDK maintainers <kiro-sdk@example.invalid>"
  CACHE STRING "Maintainer field of the Debian packages")
set(CPACK_PACKAGE_NAME kiro)
set(CPACK_PACKAGE_VENDOR "kiro SDK maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Client SDK and relocalization tool for a mobile robot base's controller")
set(CPACK_PACKAGE_CONTACT "${KIRO_PACKAGE_CONTACT}")
set(CPACK_GENERATOR DEB)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KIRO_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME kiro)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "Shared libraries of the kiro SDK, the relocalization console tool and the standalone fake controllers")
# The runtime dependencies are read from the binaries (dpkg-shlibdeps); the SDK's own libraries
# get a shlibs file so that packages built on them depend on this one.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME kiro-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
  "Headers, CMake package (find_package(kiro)) and pkg-config file of the kiro SDK")
# What a consumer's compiler and find_package(kiro) need: every dependency the exported targets name.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "kiro (= ${PROJECT_VERSION}), pkg-config, libboost-dev (>= 1.74), libboost-system-dev, libboost-thread-dev, libboost-filesystem-dev, libboost-chrono-dev, libboost-date-time-dev, libboost-locale-dev, libboost-atomic-dev, libjsoncpp-dev, libssl-dev (>= 3), libcurl4-openssl-dev, libeigen3-dev, libopencv-core-dev, libopencv-imgproc-dev, libopencv-imgcodecs-dev")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_RECOMMENDS "cmake (>= 3.25)")

include(CPack)

# Installation (GNUInstallDirs) of the SDK in four components, one Debian package each
# (scripts/make-debs.sh): Runtime (the shared libraries: libkiro2), Development (headers, CMake
# package "kiro", kiro.pc, library name links: libkiro-dev), Tools (the console tool and its manual
# page: kiro-tools) and Fakes (the standalone fake controllers, their scenarios and manual pages:
# kiro-fakes, which needs no OpenCV).
include(CMakePackageConfigHelpers)

set(KIRO_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kiro)

# Installed programs find the SDK's libraries beside them in any prefix (a staging tree, an
# extracted package) without LD_LIBRARY_PATH.
set(_kiro_program_rpath "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
# kiro_platform finds kiro_framework beside itself, also where the loader does not look by default.
# What is installed records only the shared libraries it calls (the in-tree link interface also
# carries what the tests use), so that the packages depend on no more.
foreach(_kiro_library kiro_framework kiro_platform)
  get_target_property(_kiro_library_type ${_kiro_library} TYPE)
  if(_kiro_library_type STREQUAL "SHARED_LIBRARY")
    set_target_properties(${_kiro_library} PROPERTIES INSTALL_RPATH "$ORIGIN")
    target_link_options(${_kiro_library} PRIVATE LINKER:--as-needed)
  endif()
endforeach()
# The tool exists unless KIRO_BUILD_APP=OFF; the fake controllers always (tests/CMakeLists.txt).
set(_kiro_installed_targets kiro_framework kiro_platform)
set(_kiro_component_locator_tool Tools)
set(_kiro_component_fake_controller Fakes)
set(_kiro_component_fake_rest_controller Fakes)
foreach(_kiro_program locator_tool fake_controller fake_rest_controller)
  if(TARGET ${_kiro_program})
    set(_kiro_component ${_kiro_component_${_kiro_program}})
    set_target_properties(${_kiro_program} PROPERTIES INSTALL_RPATH "${_kiro_program_rpath}")
    target_link_options(${_kiro_program} PRIVATE LINKER:--as-needed)
    install(TARGETS ${_kiro_program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${_kiro_component})
    get_target_property(_kiro_program_name ${_kiro_program} OUTPUT_NAME)
    if(NOT _kiro_program_name)
      set(_kiro_program_name ${_kiro_program})
    endif()
    install(FILES ${PROJECT_SOURCE_DIR}/docs/man/${_kiro_program_name}.1
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${_kiro_component})
    list(APPEND _kiro_installed_targets ${_kiro_program})
  endif()
endforeach()
# The scenarios of the examples and the demo, to start the fake controllers with.
if(TARGET fake_controller)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/scenarios/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kiro/scenarios
    COMPONENT Fakes FILES_MATCHING PATTERN "*.json")
  install(FILES ${PROJECT_SOURCE_DIR}/scripts/demo/scenario.json DESTINATION ${CMAKE_INSTALL_DATADIR}/kiro/scenarios
    RENAME demo.json COMPONENT Fakes)
endif()
# Builds exactly what the install rules take (and not the tests): with
# -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON, "cmake --build --target kiro_installables" followed by
# cmake --install or scripts/make-debs.sh packages the SDK without building the test suite.
add_custom_target(kiro_installables DEPENDS ${_kiro_installed_targets})

install(EXPORT kiroTargets NAMESPACE kiro:: DESTINATION ${KIRO_CMAKE_PACKAGE_DIR} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/kiroConfig.cmake.in
  ${PROJECT_BINARY_DIR}/kiroConfig.cmake INSTALL_DESTINATION ${KIRO_CMAKE_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kiroConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kiroConfig.cmake ${PROJECT_BINARY_DIR}/kiroConfigVersion.cmake
  DESTINATION ${KIRO_CMAKE_PACKAGE_DIR} COMPONENT Development)

# kiro.pc: its prefix is relative to the file, so the tree may be moved.
file(RELATIVE_PATH KIRO_PC_PREFIX_FROM_PCDIR
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" KIRO_PC_PREFIX_FROM_PCDIR "${KIRO_PC_PREFIX_FROM_PCDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/kiro.pc.in ${PROJECT_BINARY_DIR}/kiro.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kiro.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT Development)

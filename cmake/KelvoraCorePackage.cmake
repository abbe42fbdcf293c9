# The core as a development component: the static library (position-
# independent, see src/core), the public headers of include/kelvora with the
# generated version header, a CMake package (find_package(Kelvora) gives
# Kelvora::core) and a pkg-config file (kelvora.pc). The headers beside the
# core's sources and its test seam stay out of the install.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(KELVORA_DEV_COMPONENT development)
set(KELVORA_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kelvora)

install(TARGETS kelvora_core EXPORT KelvoraTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${KELVORA_DEV_COMPONENT})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/kelvora
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT ${KELVORA_DEV_COMPONENT}
        FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/generated/kelvora/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelvora COMPONENT ${KELVORA_DEV_COMPONENT})

install(EXPORT KelvoraTargets NAMESPACE Kelvora:: DESTINATION ${KELVORA_CMAKE_PACKAGE_DIR}
        COMPONENT ${KELVORA_DEV_COMPONENT})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/KelvoraConfig.cmake.in
  ${PROJECT_BINARY_DIR}/packaging/KelvoraConfig.cmake
  INSTALL_DESTINATION ${KELVORA_CMAKE_PACKAGE_DIR})
# A newer minor version keeps what an older one offered; a new major
# version may not.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/packaging/KelvoraConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/packaging/KelvoraConfig.cmake
              ${PROJECT_BINARY_DIR}/packaging/KelvoraConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/FindMPFR.cmake
        DESTINATION ${KELVORA_CMAKE_PACKAGE_DIR} COMPONENT ${KELVORA_DEV_COMPONENT})

# The .pc file finds its prefix from its own place, so the same file serves
# a prefix chosen at install time (cmake --install --prefix) and /usr.
string(REGEX REPLACE "[^/]+" ".." KELVORA_PC_UP ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
configure_file(${PROJECT_SOURCE_DIR}/cmake/kelvora.pc.in ${PROJECT_BINARY_DIR}/packaging/kelvora.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/kelvora.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${KELVORA_DEV_COMPONENT})

# Install rules and the Debian package: the two programs, their desktop
# entry, icons, MIME type, AppStream data, the tool's man page and the docs,
# where a Linux desktop looks for them (GNUInstallDirs).
include(GNUInstallDirs)
# Everything below is the "runtime" component (the kelvora package); the
# core library and its headers are the "development" component
# (kelvora-dev, KelvoraCorePackage.cmake).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME runtime)
include(KelvoraCorePackage)

set(KELVORA_APP_ID org.kelvora.Kelvora)
set(KELVORA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KELVORA_ICON_SIZES 16 22 24 32 48 64 128 256)

install(TARGETS kelvora-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(KELVORA_BUILD_APP)
  install(TARGETS kelvora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${KELVORA_PACKAGING_DIR}/${KELVORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KELVORA_PACKAGING_DIR}/${KELVORA_APP_ID}.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
configure_file(${KELVORA_PACKAGING_DIR}/${KELVORA_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${KELVORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${KELVORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvora)

# The user guide, with the pictures the program takes of itself at build
# time; Help > User Guide finds it at <prefix>/share/doc/kelvora/guide.
if(KELVORA_BUILD_APP)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/guide_shots ${PROJECT_BINARY_DIR}/tools/guide_shots)
  install(DIRECTORY ${KELVORA_GUIDE_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelvora)
endif()

# Icons: the SVG is the one source; the fixed sizes are rendered from it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(KELVORA_ICON_SVG ${KELVORA_PACKAGING_DIR}/${KELVORA_APP_ID}.svg)
install(FILES ${KELVORA_ICON_SVG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
set(KELVORA_ICON_PNGS)
foreach(size ${KELVORA_ICON_SIZES})
  set(png ${PROJECT_BINARY_DIR}/packaging/icons/${size}/${KELVORA_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/icons/${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${KELVORA_ICON_SVG}
    DEPENDS ${KELVORA_ICON_SVG}
    COMMENT "Rendering the ${size} px icon")
  list(APPEND KELVORA_ICON_PNGS ${png})
  install(FILES ${png}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The man page is made from the tool's own --help texts, so the two never
# disagree.
find_program(HELP2MAN help2man REQUIRED)
set(KELVORA_MAN_PAGE ${PROJECT_BINARY_DIR}/packaging/kelvora-cli.1)
add_custom_command(OUTPUT ${KELVORA_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:kelvora-cli> -DHELP2MAN=${HELP2MAN}
          -DOUT=${KELVORA_MAN_PAGE} -P ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
  DEPENDS kelvora-cli ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
  COMMENT "Writing the kelvora-cli man page")
install(FILES ${KELVORA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(kelvora_desktop_files ALL DEPENDS ${KELVORA_ICON_PNGS} ${KELVORA_MAN_PAGE})

# cpack -G DEB in the build folder makes kelvora_<version>_amd64.deb and
# kelvora-dev_<version>_amd64.deb.
set(CPACK_PACKAGE_NAME kelvora)
set(CPACK_PACKAGE_VENDOR "Kelvora")
set(CPACK_PACKAGE_CONTACT "Kelvora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulate and watch a small 3-D system of interacting particles")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvora simulates a small three-dimensional system of interacting particles, the taons. The desktop program shows the cloud in a view you can turn and zoom; kelvora-cli runs the same simulation headless, bit for bit, for long experiments.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Two packages: kelvora (the programs) and kelvora-dev (the core to build
# against). A desktop user needs neither the headers nor the -dev packages
# of MPFR, libpng and zlib that building against the static core needs.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME kelvora)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME kelvora-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The Python module's interpreter and NumPy (shlibdeps adds the libraries).
if(KELVORA_PYTHON_PACKAGE_DEPENDS)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "${KELVORA_PYTHON_PACKAGE_DEPENDS}")
endif()
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libmpfr-dev, libpng-dev, zlib1g-dev")
# Each package's description follows the one summary line.
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "The files to build against the Kelvora simulation core: the core (model, step, files, view arithmetic) as a position-independent static library, its public C++20 headers, a CMake package (find_package(Kelvora), target Kelvora::core) and a pkg-config file (kelvora).")
set(CPACK_STRIP_FILES ON)
include(CPack)

# Installing the suite as Linux software: `cmake --install BUILD [--prefix P]`
# puts, under the GNU directories of P,
#
#   bin/                        the programs and the hosts
#   lib/orvanta/                the platform library, TELDIR, GLYPHON with its
#                               LINOFACE.FNT beside it, and the platform's
#                               modules (ORVANTA_INSTALL_MODULEDIR)
#   share/man/man1/             a manual page per program
#   share/applications/         the viewer's desktop entry
#   share/icons/hicolor/        its icons, drawn from the viewer's ZELTA icon
#   share/mime/packages/        the MIME type of raw T.4 fax files
#
# Run paths are relative to $ORIGIN only, so the installed tree never looks
# into the build tree and works wherever it is put. Everything is in the
# component "suite"; install_manifest.txt lists every file, which is all an
# uninstall removes.
include(GNUInstallDirs)

# What --version says.
set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/src/command_line.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}/platform
  APPEND PROPERTY COMPILE_DEFINITIONS ORVANTA_VERSION="${PROJECT_VERSION}")

set(ORVANTA_INSTALL_COMPONENT suite)
set(ORVANTA_INSTALL_PKGLIBDIR ${CMAKE_INSTALL_LIBDIR}/orvanta)
# The platform library dlopens its modules from its own folder: whatever
# comes as a module installs with orvanta_install_library(), into here.
set(ORVANTA_INSTALL_MODULEDIR ${ORVANTA_INSTALL_PKGLIBDIR})
file(RELATIVE_PATH ORVANTA_BIN_TO_PKGLIB ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/orvanta)

# Manual pages are installed compressed, as Debian wants them.
define_property(GLOBAL PROPERTY ORVANTA_MAN_PAGES BRIEF_DOCS "compressed manual pages")
function(orvanta_install_man_page name)
  set(page ${PROJECT_SOURCE_DIR}/man/${name}.1)
  set(compressed ${PROJECT_BINARY_DIR}/man/${name}.1.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${PROJECT_BINARY_DIR}/man/${name}.1
    COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/man/${name}.1
    DEPENDS ${page} VERBATIM)
  set_property(GLOBAL APPEND PROPERTY ORVANTA_MAN_PAGES ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT ${ORVANTA_INSTALL_COMPONENT})
endfunction()

# A program into bin/, finding the libraries in lib/orvanta, with its manual
# page man/NAME.1 when there is one. Its command line is tested with the
# others' (ORVANTA_PROGRAMS).
define_property(GLOBAL PROPERTY ORVANTA_PROGRAMS BRIEF_DOCS "programs with the standard options")
function(orvanta_install_program target)
  set_property(GLOBAL APPEND PROPERTY ORVANTA_PROGRAMS ${target})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${ORVANTA_BIN_TO_PKGLIB}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
          COMPONENT ${ORVANTA_INSTALL_COMPONENT})
  if(EXISTS ${PROJECT_SOURCE_DIR}/man/${target}.1)
    orvanta_install_man_page(${target})
  endif()
endfunction()

# A shared library or module into lib/orvanta, finding its neighbours there
# (and letting a dlopen by bare name from it find them too).
function(orvanta_install_library target)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} LIBRARY DESTINATION ${ORVANTA_INSTALL_PKGLIBDIR}
          COMPONENT ${ORVANTA_INSTALL_COMPONENT})
endfunction()

orvanta_install_library(platform)
get_property(ORVANTA_HOST_MODULES GLOBAL PROPERTY ORVANTA_HOST_MODULES)
foreach(module ${ORVANTA_HOST_MODULES})
  orvanta_install_library(${module})
endforeach()
orvanta_install_library(teldir)
orvanta_install_library(glyphon)
# GLYPHON reads its font description from beside the library.
install(FILES $<TARGET_FILE_DIR:glyphon>/LINOFACE.FNT DESTINATION ${ORVANTA_INSTALL_PKGLIBDIR}
        COMPONENT ${ORVANTA_INSTALL_COMPONENT})

orvanta_install_program(zelta_vw)
orvanta_install_program(fax2pbm)
orvanta_install_program(faxdriver-host)
orvanta_install_program(glyphon-host)
orvanta_install_program(comapp-host)

# The hosts load their library by bare name through their run path: the
# installed one from lib/orvanta, in the build tree the one just built.
set_property(TARGET faxdriver-host APPEND PROPERTY BUILD_RPATH $<TARGET_FILE_DIR:teldir>)
set_property(TARGET glyphon-host APPEND PROPERTY BUILD_RPATH $<TARGET_FILE_DIR:glyphon>)

# ---- Programs that come from other work: one line each, here. ----------
# Program Manager and the installer, once their targets exist.
if(TARGET progman)
  orvanta_install_program(progman)
endif()
if(TARGET setup)
  orvanta_install_program(setup)
endif()
# ------------------------------------------------------------------------

# The viewer on the desktop: its entry, its icons and the MIME type of raw
# T.4 files (image/tiff is everybody's already).
find_package(PNG REQUIRED)
add_executable(make_icons ${PROJECT_SOURCE_DIR}/packaging/make_icons.cpp)
target_link_libraries(make_icons PRIVATE zelta_core PNG::PNG)
set(ORVANTA_ICON_FILES)
foreach(size 16x16 32x32 48x48)
  list(APPEND ORVANTA_ICON_FILES ${PROJECT_BINARY_DIR}/icons/hicolor/${size}/apps/orvanta-zelta-view.png)
endforeach()
list(APPEND ORVANTA_ICON_FILES ${PROJECT_BINARY_DIR}/icons/hicolor/scalable/apps/orvanta-zelta-view.svg)
add_custom_command(OUTPUT ${ORVANTA_ICON_FILES}
  COMMAND make_icons ${PROJECT_BINARY_DIR}/icons
  DEPENDS make_icons
  COMMENT "Drawing the desktop's icons of the viewer" VERBATIM)
add_custom_target(orvanta_icons ALL DEPENDS ${ORVANTA_ICON_FILES})
install(DIRECTORY ${PROJECT_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
        COMPONENT ${ORVANTA_INSTALL_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/orvanta-zelta-view.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${ORVANTA_INSTALL_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/orvanta-fax.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages COMPONENT ${ORVANTA_INSTALL_COMPONENT})

get_property(ORVANTA_MAN_PAGE_FILES GLOBAL PROPERTY ORVANTA_MAN_PAGES)
add_custom_target(orvanta_man_pages ALL DEPENDS ${ORVANTA_MAN_PAGE_FILES})

include(${CMAKE_CURRENT_LIST_DIR}/OrvantaInstallTests.cmake)

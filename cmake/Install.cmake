# Installation (cmake --install, honouring DESTDIR and CMAKE_INSTALL_PREFIX) and
# the Debian package (cpack -G DEB, scripts/package.sh): the two programs, the
# desktop entry and AppStream metadata named after KIVORA_APP_ID, the icon in
# the hicolor theme, and the man pages.
include(GNUInstallDirs)

set(KIVORA_PROJECT_LICENSE "LicenseRef-proprietary" CACHE STRING
    "SPDX expression of the program's licence, for the AppStream metadata")
set(KIVORA_SCREENSHOT_BASE_URL "" CACHE STRING
    "Address of a folder holding home.png, athletes.png and pools.png for the AppStream metadata; none when empty")
set(KIVORA_PACKAGE_MAINTAINER "Kivora Planner developers" CACHE STRING "Maintainer field of the Debian package")

set(_desktop_src ${KIVORA_SOURCE_ROOT}/assets/desktop)
set(_desktop_out ${CMAKE_BINARY_DIR}/desktop)

# The release date of this version: the day the version was set in the
# top-level CMakeLists.txt, so that the same sources give the same metadata;
# the day of the build outside a checkout.
execute_process(COMMAND git -C ${KIVORA_SOURCE_ROOT} log -1 --format=%cs
                        "-Gproject\\(KivoraPlanner VERSION" -- CMakeLists.txt
                OUTPUT_VARIABLE KIVORA_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _git_rc ERROR_QUIET)
if(NOT _git_rc EQUAL 0 OR NOT KIVORA_RELEASE_DATE MATCHES "^[0-9]+-[0-9]+-[0-9]+$")
  string(TIMESTAMP KIVORA_RELEASE_DATE "%Y-%m-%d" UTC)
endif()

set(KIVORA_METAINFO_SCREENSHOTS "")
if(KIVORA_SCREENSHOT_BASE_URL)
  string(REGEX REPLACE "/*$" "/" _shots "${KIVORA_SCREENSHOT_BASE_URL}")
  set(KIVORA_METAINFO_SCREENSHOTS "  <screenshots>
    <screenshot type=\"default\">
      <caption>The athletes of a tournament in an editable table</caption>
      <caption xml:lang=\"de\">Die Athleten eines Turniers in einer bearbeitbaren Tabelle</caption>
      <image>${_shots}athletes.png</image>
    </screenshot>
    <screenshot>
      <caption>Pools built by drag and drop, checked against the tournament rules</caption>
      <caption xml:lang=\"de\">Per Drag-and-drop gebildete Pools, gegen die Turnierregeln geprüft</caption>
      <image>${_shots}pools.png</image>
    </screenshot>
    <screenshot>
      <caption>The start page: start fresh, import a CSV file or load a session</caption>
      <caption xml:lang=\"de\">Die Startseite: neu beginnen, eine CSV-Datei importieren oder eine Sitzung laden</caption>
      <image>${_shots}home.png</image>
    </screenshot>
  </screenshots>")
endif()

configure_file(${_desktop_src}/app.desktop.in ${_desktop_out}/${KIVORA_APP_ID}.desktop @ONLY)
configure_file(${_desktop_src}/metainfo.xml.in ${_desktop_out}/${KIVORA_APP_ID}.metainfo.xml @ONLY)
configure_file(${_desktop_src}/kivora-planner.1.in ${_desktop_out}/kivora-planner.1 @ONLY)
configure_file(${_desktop_src}/kivora-tool.1.in ${_desktop_out}/kivora-tool.1 @ONLY)

# The icon at the sizes desktops look for, besides the scalable one.
set(KIVORA_HICOLOR_SIZES 32 48 64 128 256)
set(_hicolor_pngs "")
foreach(_size IN LISTS KIVORA_HICOLOR_SIZES)
  set(_png ${_desktop_out}/hicolor/${_size}x${_size}/apps/${KIVORA_APP_ID}.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_desktop_out}/hicolor/${_size}x${_size}/apps
    COMMAND ${RSVG_CONVERT} -w ${_size} -h ${_size} -o ${_png} ${KIVORA_SOURCE_ROOT}/assets/app-icon.svg
    DEPENDS ${KIVORA_SOURCE_ROOT}/assets/app-icon.svg VERBATIM)
  list(APPEND _hicolor_pngs ${_png})
endforeach()
add_custom_target(kivora_hicolor_icons ALL DEPENDS ${_hicolor_pngs})

install(TARGETS kivora-planner kivora-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_desktop_out}/${KIVORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_desktop_out}/${KIVORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KIVORA_SOURCE_ROOT}/assets/app-icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${KIVORA_APP_ID}.svg)
install(DIRECTORY ${_desktop_out}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${_desktop_out}/kivora-planner.1 ${_desktop_out}/kivora-tool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package. The shared libraries' packages are computed
# (dpkg-shlibdeps); what the program loads at run time without linking it is
# named here: the QML modules its QML imports (the ctest test
# package_qml_dependencies keeps this list complete) and the X11 platform plugin.
set(KIVORA_QML_PACKAGES
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-shapes
  qml6-module-qt-labs-qmlmodels)
list(JOIN KIVORA_QML_PACKAGES ", " _qml_depends)

set(CPACK_PACKAGE_NAME kivora-planner)
set(CPACK_PACKAGE_VENDOR Kivora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prepare the participant data of a judo tournament")
set(CPACK_PACKAGE_DESCRIPTION "Kivora Planner prepares the participant data of one judo tournament
(athletes, teams, age and weight classes, and pools) and saves it as a session
file that the tournament software Kivora imports. It imports the athlete CSV
file downloaded for the tournament, checks every pool live against the
tournament rules and prints the weigh-in list and the pool sheets. German and
English interface. kivora-tool does the same from the command line.")
set(CPACK_PACKAGE_CONTACT "${KIVORA_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libqt6gui6 only recommends the platform plugins; Mesa's drivers come with libglx0.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_qml_depends}, qt6-qpa-plugins")
# Qt's own texts (file dialogs, standard buttons) in German; a font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
include(CPack)
# For the test that keeps the QML package list complete.
list(JOIN KIVORA_QML_PACKAGES "\n" _qml_lines)
file(WRITE ${CMAKE_BINARY_DIR}/desktop/qml-packages.txt "${_qml_lines}\n")

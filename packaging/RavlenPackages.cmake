# The packages: `cpack -G DEB` and `cpack -G TGZ` in the build folder.

set(CPACK_PACKAGE_NAME ravlen)
set(CPACK_PACKAGE_VENDOR "Tolvane软件")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.tolvane.example/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Find the cable reel that takes a cable")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Ravlen (电缆Kelvoro) keeps a catalogue of cable reels (drums) and works\n"
       "out, for a cable's outer diameter, the layers, the turns per layer and the\n"
       "cable length every reel holds, wound plainly or nested. For a cable length\n"
       "it highlights the smallest reel that holds it.")
set(CPACK_PACKAGE_CONTACT "Tolvane软件 <support@tolvane.example>")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES TRUE)
# the archive's name and folder name the machine it runs on: ravlen-1.0-Linux-x86_64
set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
# each package takes the components it needs (CPackPerGenerator.cmake), in one package
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/CPackPerGenerator.cmake)
# cpack installs through the build folder's install script, which writes its
# install manifests there: they are put back as they were, so a package made
# never changes what the build folder says was installed
set(CPACK_RAVLEN_BUILD_DIR ${CMAKE_BINARY_DIR})
set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/CPackSaveManifests.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/CPackRestoreManifests.cmake)

set(CPACK_DEBIAN_PACKAGE_NAME ravlen)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# What the program loads without linking it (the SQLite driver, the platform
# plugins, Qt's own Chinese translations, the fonts for its Chinese texts,
# either of two, and those it prints with), and adduser for the scripts.
set(ravlen_loaded_depends
    "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk | fonts-wqy-microhei, fonts-dejavu-core, adduser")
# The linked libraries come from dpkg-shlibdeps, which CPack runs only with
# the file utility at hand; without them they are written out here.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(FILE_UTILITY file)
if(DPKG_SHLIBDEPS AND FILE_UTILITY)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ravlen_loaded_depends}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6sql6, libsqlite3-0, libpq5, ${ravlen_loaded_depends}")
endif()
# the window on a Wayland desktop without going through XWayland
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# the tools the manual page names for looking into a catalogue
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sqlite3")
set(CPACK_RAVLEN_DEBIAN_DIR ${CMAKE_CURRENT_SOURCE_DIR}/debian)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/preinst
                                       ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
                                       ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)

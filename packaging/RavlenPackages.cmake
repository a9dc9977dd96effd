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
# where the date of the packages' files comes from (CPackPerGenerator.cmake)
set(CPACK_RAVLEN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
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
# either of two, and those it prints with).
set(ravlen_loaded_depends
    "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-translations-l10n, fonts-noto-cjk | fonts-wqy-microhei, fonts-dejavu-core")
# The libraries it links.
set(ravlen_linked_depends "libqt6core6, libqt6gui6, libqt6widgets6, libqt6printsupport6, libqt6sql6, libsqlite3-0, libpq5")
# The scripts' tools: adduser for the group, debconf and ucf for the team
# catalogue's server.
set(ravlen_script_depends "adduser, debconf (>= 0.5) | debconf-2.0, ucf")
# The linked libraries come from dpkg-shlibdeps, which CPack runs only with
# the file utility at hand; without them they are written out here.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(FILE_UTILITY file)
if(DPKG_SHLIBDEPS AND FILE_UTILITY)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ravlen_loaded_depends}, ${ravlen_script_depends}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ravlen_linked_depends}, ${ravlen_loaded_depends}, ${ravlen_script_depends}")
endif()
# What the TGZ's folder needs on Debian 12, for its README: the linked and
# loaded packages, of the two fonts the smaller.
string(REGEX REPLACE "[^ ,|]+ \\| " "" RAVLEN_RUNTIME_PACKAGES "${ravlen_linked_depends}, ${ravlen_loaded_depends}")
string(REPLACE ", " " " RAVLEN_RUNTIME_PACKAGES "${RAVLEN_RUNTIME_PACKAGES}")
set(RAVLEN_VERSION ${PROJECT_VERSION})
set(RAVLEN_MACHINE ${CMAKE_SYSTEM_PROCESSOR})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/README.archive.in ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
# the window on a Wayland desktop without going through XWayland
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
# the tools the manual page names for looking into a catalogue
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sqlite3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/preinst
                                       ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
                                       ${CMAKE_CURRENT_SOURCE_DIR}/debian/prerm
                                       ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm
                                       ${CMAKE_CURRENT_SOURCE_DIR}/debian/config
                                       ${CMAKE_CURRENT_SOURCE_DIR}/debian/templates)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)

# Read by cpack for each package it makes: its layout.
if(CPACK_GENERATOR STREQUAL "DEB")
    # The system install: /opt/ravlen, /usr and the links to /var/opt/ravlen
    # and /etc/opt/ravlen. The catalogue is no package file, only the link to
    # it; the package's scripts install it in /var/opt/ravlen and leave it at
    # upgrades.
    set(CPACK_PACKAGING_INSTALL_PREFIX /opt/ravlen)
    set(CPACK_COMPONENTS_ALL program tools system)
    # A plant's own package: RAVLEN_SERVER_FILE=plant.server cpack -G DEB
    # ships that file as /etc/opt/ravlen/coil.server, a conffile, so that an
    # administrator's changes to it survive upgrades.
    if(NOT "$ENV{RAVLEN_SERVER_FILE}" STREQUAL "")
        list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CPACK_RAVLEN_DEBIAN_DIR}/conffiles)
    endif()
else()
    # A folder to unpack anywhere: the program beside the sample catalogue.
    set(CPACK_COMPONENTS_ALL program catalogue)
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

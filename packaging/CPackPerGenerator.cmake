# Read by cpack for each package it makes: its layout.
if(CPACK_GENERATOR STREQUAL "DEB")
    # The system install: /opt/ravlen and /usr/share. The catalogue is no
    # package file, only the link to it; the package's scripts install it in
    # /var/opt/ravlen and leave it at upgrades.
    set(CPACK_PACKAGING_INSTALL_PREFIX /opt/ravlen)
    set(CPACK_COMPONENTS_ALL program system)
else()
    # A folder to unpack anywhere: the program beside the sample catalogue.
    set(CPACK_COMPONENTS_ALL program catalogue)
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

# Read by cpack for each package it makes: its layout, and the date of its
# files.

# Every file and folder in a package carries one date, SOURCE_DATE_EPOCH:
# that of the last commit of the sources, where they are a git checkout,
# else that of the Debian changelog's latest entry; one given in the
# environment wins. Two builds of the same sources then give the same
# packages, byte for byte.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    execute_process(COMMAND git -C "${CPACK_RAVLEN_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed OR NOT epoch MATCHES "^[0-9]+$")
        file(STRINGS "${CPACK_RAVLEN_SOURCE_DIR}/packaging/debian/changelog" signature REGEX "^ -- " LIMIT_COUNT 1)
        string(REGEX REPLACE "^ -- .*>  " "" signature "${signature}")
        execute_process(COMMAND date -u -d "${signature}" +%s OUTPUT_VARIABLE epoch
                        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
    # The system install: /opt/ravlen, /usr and the links to /var/opt/ravlen
    # and /etc/opt/ravlen. The catalogue is no package file, only the link to
    # it; the package's scripts install it in /var/opt/ravlen and leave it at
    # upgrades.
    set(CPACK_PACKAGING_INSTALL_PREFIX /opt/ravlen)
    set(CPACK_COMPONENTS_ALL program tools system)
else()
    # A folder to unpack anywhere: the program beside the sample catalogue,
    # and a README naming the packages it needs.
    set(CPACK_COMPONENTS_ALL program catalogue archive)
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()

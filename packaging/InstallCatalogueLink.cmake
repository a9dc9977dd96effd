# Run at install time, for a system install: DIR/coil.mdb, where the program
# looks for its catalogue, becomes a link to the shared catalogue, which lives
# in a folder of its own that the users may write to; DIR/coil.server, where
# the program looks for a catalogue server's name, a link to where an
# administrator keeps it. A real catalogue there is never replaced by the
# link (the package's preinst moves one away first).
#
# In: RAVLEN_SHARED_CATALOGUE   the shared catalogue (absolute path)
#     RAVLEN_SERVER_SETTINGS    the file naming the catalogue server (absolute path)
#     RAVLEN_PROGRAM_DIR        the program's folder (InstallLayout.cmake)

set(link "$ENV{DESTDIR}${RAVLEN_PROGRAM_DIR}/coil.mdb")
if(EXISTS "${link}" AND NOT IS_SYMLINK "${link}")
    message(FATAL_ERROR "${link} is a catalogue; the system install would put a link in its place. "
                        "Move it to ${RAVLEN_SHARED_CATALOGUE} first.")
endif()
ravlen_install_link("${RAVLEN_SHARED_CATALOGUE}" "${RAVLEN_PROGRAM_DIR}/coil.mdb")
set(link "$ENV{DESTDIR}${RAVLEN_PROGRAM_DIR}/coil.server")
if(EXISTS "${link}" AND NOT IS_SYMLINK "${link}")
    message(FATAL_ERROR "${link} names a catalogue server; the system install would put a link in its place. "
                        "Move it to ${RAVLEN_SERVER_SETTINGS} first.")
endif()
ravlen_install_link("${RAVLEN_SERVER_SETTINGS}" "${RAVLEN_PROGRAM_DIR}/coil.server")

# Run at install time: the sample catalogue beside the program, only where
# there is no catalogue yet. A catalogue already there (one changed through
# the program) is never replaced.
#
# In: RAVLEN_SAMPLE_CATALOGUE   the build's sample catalogue to install
#     RAVLEN_PROGRAM_DIR        the program's folder (InstallLayout.cmake)

set(catalogue "$ENV{DESTDIR}${RAVLEN_PROGRAM_DIR}/coil.mdb")
if(EXISTS "${catalogue}" OR IS_SYMLINK "${catalogue}")
    message(STATUS "Kept: ${catalogue} (a catalogue is already there)")
else()
    # A journal left without its catalogue would be played back into the new one.
    file(REMOVE "${catalogue}-journal")
    file(INSTALL "${RAVLEN_SAMPLE_CATALOGUE}" DESTINATION "${RAVLEN_PROGRAM_DIR}" RENAME coil.mdb
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

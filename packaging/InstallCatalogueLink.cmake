# Run at install time, for a system install: DIR/coil.mdb, where the program
# looks for its catalogue, becomes a link to the shared catalogue, which lives
# in a folder of its own that the users may write to. A real catalogue there
# is never replaced by the link.
#
# In: RAVLEN_SHARED_CATALOGUE   the shared catalogue (absolute path)

# a prefix given relative to the current folder, where file(INSTALL) puts it
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(link "$ENV{DESTDIR}${prefix}/coil.mdb")
if(EXISTS "${link}" AND NOT IS_SYMLINK "${link}")
    message(FATAL_ERROR "${link} is a catalogue; the system install would put a link in its place. "
                        "Move it to ${RAVLEN_SHARED_CATALOGUE} first.")
endif()
message(STATUS "Installing: ${link} -> ${RAVLEN_SHARED_CATALOGUE}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${prefix}")
file(CREATE_LINK "${RAVLEN_SHARED_CATALOGUE}" "${link}" SYMBOLIC)

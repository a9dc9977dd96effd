# Run at install time, before every other install rule: where the program's
# folder is for the prefix given now.
#   /usr, /usr/local   a standard layout: the program's folder (program,
#                      catalogue, catalogue tool) is PREFIX/lib/ravlen, and
#                      PREFIX/bin/ravlen is a link to the program
#   any other prefix   the prefix is the program's folder
#
# Out: RAVLEN_PREFIX           the prefix, absolute (a relative one is taken
#                              from the current folder, as file(INSTALL) does)
#      RAVLEN_STANDARD_PREFIX  TRUE for /usr and /usr/local
#      RAVLEN_PROGRAM_SUBDIR   the program's folder below the prefix ("." or
#                              "lib/ravlen"), for the install rules' destinations
#      RAVLEN_PROGRAM_DIR      the program's folder, absolute

get_filename_component(RAVLEN_PREFIX "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
if(RAVLEN_PREFIX STREQUAL "/usr" OR RAVLEN_PREFIX STREQUAL "/usr/local")
    set(RAVLEN_STANDARD_PREFIX TRUE)
    set(RAVLEN_PROGRAM_SUBDIR lib/ravlen)
    set(RAVLEN_PROGRAM_DIR "${RAVLEN_PREFIX}/lib/ravlen")
else()
    set(RAVLEN_STANDARD_PREFIX FALSE)
    set(RAVLEN_PROGRAM_SUBDIR .)
    set(RAVLEN_PROGRAM_DIR "${RAVLEN_PREFIX}")
endif()

# Installs a link at DESTDIR+LINK pointing to TARGET, recorded like any
# installed file.
function(ravlen_install_link target link)
    get_filename_component(folder "$ENV{DESTDIR}${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    message(STATUS "Installing: $ENV{DESTDIR}${link} -> ${target}")
    file(CREATE_LINK "${target}" "$ENV{DESTDIR}${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${link}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Writes CONTENT to DESTDIR+FILE (mode 0644), recorded like any installed file.
function(ravlen_install_text file content)
    get_filename_component(folder "$ENV{DESTDIR}${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    message(STATUS "Installing: $ENV{DESTDIR}${file}")
    file(WRITE "$ENV{DESTDIR}${file}" "${content}")
    file(CHMOD "$ENV{DESTDIR}${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${file}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# Installs SOURCE compressed as DESTDIR+FILE (mode 0644) with gzip -9n: no
# name and no time stamp inside, so the same text gives the same file.
function(ravlen_install_gzip source file)
    find_program(RAVLEN_GZIP gzip REQUIRED)
    get_filename_component(folder "$ENV{DESTDIR}${file}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    message(STATUS "Installing: $ENV{DESTDIR}${file}")
    execute_process(COMMAND "${RAVLEN_GZIP}" -9nc "${source}" OUTPUT_FILE "$ENV{DESTDIR}${file}"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "gzip ${source}: ${failed}")
    endif()
    file(CHMOD "$ENV{DESTDIR}${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${file}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

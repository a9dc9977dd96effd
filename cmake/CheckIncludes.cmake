# Run as a script (cmake -P) on a target's sources before they are compiled:
#   -DSOURCES=<list> -DSTAMP=<file written when all is well>
# Every header of the program is named by its file name alone and found
# through the include folders its library links, which say what each layer
# may reach. A quoted include with a path (such as "../windows/uniravlen.h")
# would reach past them, and so would any include that climbs with "..":
# either stops the build.
set(faults "")
foreach(source IN LISTS SOURCES)
    if(NOT EXISTS "${source}" OR IS_DIRECTORY "${source}")
        continue()
    endif()
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*)\"")
            set(name "${CMAKE_MATCH_1}")
            if(name MATCHES "/")
                string(APPEND faults "${source}: #include \"${name}\" names a header by a path\n")
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]*)>")
            if(CMAKE_MATCH_1 MATCHES "(^|/)\\.\\.(/|$)")
                string(APPEND faults "${source}: #include <${CMAKE_MATCH_1}> climbs out of the include folders\n")
            endif()
        endif()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "${faults}A header is named by its file name alone; the include folders a library links "
                        "decide which layers it may reach.")
endif()
file(WRITE "${STAMP}" "")

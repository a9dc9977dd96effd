# Run at install time: the desktop entry, icon and metainfo under
# RAVLEN_DATA_DIR. The entry starts the program where it is installed now, so
# installing to another prefix than the build was configured for still gives
# an entry that starts the installed program. The entry is written straight
# to its place, so nothing is written into the build folder.
#
# In: RAVLEN_DATA_DIR        share folder to install to (absolute, or relative
#                            to the current folder)
#     RAVLEN_ICON_BY_NAME    the icon is found by name in a standard icon theme
#                            folder; otherwise the entry names its file
#     RAVLEN_PACKAGING_DIR   folder of the desktop entry template, icon and metainfo
#     RAVLEN_EXEC            the program the entry starts (absolute)

set(app_id example.tolvane.ravlen)
get_filename_component(RAVLEN_DATA_DIR "${RAVLEN_DATA_DIR}" ABSOLUTE)
set(icon_dir "${RAVLEN_DATA_DIR}/icons/hicolor/scalable/apps")

if(RAVLEN_EXEC MATCHES "[\r\n]" OR RAVLEN_DATA_DIR MATCHES "[\r\n]")
    message(FATAL_ERROR "A desktop entry cannot name a folder with a line break: ${RAVLEN_EXEC}")
endif()

# An argument of the Exec key: quoted when it holds a reserved character, with
# " ` $ and \ escaped inside the quotes; then, as in any string value, each
# backslash doubled, and % written %% so it is no field code.
function(ravlen_exec_argument text out)
    if(text MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
        string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" text "${text}")
        set(text "\"${text}\"")
    endif()
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "%" "%%" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A program whose path holds a % cannot be named in Exec: launchers look for
# the program under the path as written (%% and all) before they expand the
# field codes. The shell then gets the path from printf, which is given each
# % as the escape \045 (each backslash doubled, each ' closed and reopened).
if(RAVLEN_EXEC MATCHES "%")
    string(REPLACE "\\" "\\\\" path "${RAVLEN_EXEC}")
    string(REPLACE "'" "'\\''" path "${path}")
    string(REPLACE "%" "\\045" path "${path}")
    ravlen_exec_argument("exec \"$(printf '${path}')\"" command)
    set(RAVLEN_DESKTOP_EXEC "/bin/sh -c ${command}")
else()
    ravlen_exec_argument("${RAVLEN_EXEC}" RAVLEN_DESKTOP_EXEC)
endif()
if(RAVLEN_ICON_BY_NAME)
    set(RAVLEN_DESKTOP_ICON ${app_id})
else()
    string(REPLACE "\\" "\\\\" RAVLEN_DESKTOP_ICON "${icon_dir}/${app_id}.svg")
endif()
# the window's class, which the program sets to the entry's id
set(RAVLEN_DESKTOP_WM_CLASS ${app_id})
file(READ "${RAVLEN_PACKAGING_DIR}/ravlen.desktop.in" template)
string(CONFIGURE "${template}" entry @ONLY)
ravlen_install_text("${RAVLEN_DATA_DIR}/applications/${app_id}.desktop" "${entry}")

file(INSTALL "${RAVLEN_PACKAGING_DIR}/${app_id}.svg" DESTINATION "${icon_dir}")
file(INSTALL "${RAVLEN_PACKAGING_DIR}/${app_id}.metainfo.xml" DESTINATION "${RAVLEN_DATA_DIR}/metainfo")

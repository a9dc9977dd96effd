# Run at install time: the desktop entry, icon and metainfo under
# RAVLEN_DATA_DIR. The entry starts the program in the install prefix as it is
# now, so installing to another prefix than the build was configured for still
# gives an entry that starts the installed program.
#
# In: RAVLEN_DATA_DIR        share folder to install to (absolute)
#     RAVLEN_ICON_BY_NAME    the icon is found by name in a standard icon theme
#                            folder; otherwise the entry names its file
#     RAVLEN_PACKAGING_DIR   folder of the desktop entry template, icon and metainfo
#     RAVLEN_WORK_DIR        folder to write the entry in before installing it

set(app_id example.tolvane.ravlen)
# a prefix given relative to the current folder, where file(INSTALL) puts it
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
get_filename_component(RAVLEN_DATA_DIR "${RAVLEN_DATA_DIR}" ABSOLUTE)
set(icon_dir "${RAVLEN_DATA_DIR}/icons/hicolor/scalable/apps")

if(prefix MATCHES "[\r\n]" OR RAVLEN_DATA_DIR MATCHES "[\r\n]")
    message(FATAL_ERROR "A desktop entry cannot name a folder with a line break: ${prefix}")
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

ravlen_exec_argument("${prefix}/ravlen" RAVLEN_DESKTOP_EXEC)
if(RAVLEN_ICON_BY_NAME)
    set(RAVLEN_DESKTOP_ICON ${app_id})
else()
    string(REPLACE "\\" "\\\\" RAVLEN_DESKTOP_ICON "${icon_dir}/${app_id}.svg")
endif()
configure_file("${RAVLEN_PACKAGING_DIR}/ravlen.desktop.in" "${RAVLEN_WORK_DIR}/${app_id}.desktop" @ONLY)

file(INSTALL "${RAVLEN_WORK_DIR}/${app_id}.desktop" DESTINATION "${RAVLEN_DATA_DIR}/applications")
file(INSTALL "${RAVLEN_PACKAGING_DIR}/${app_id}.svg" DESTINATION "${icon_dir}")
file(INSTALL "${RAVLEN_PACKAGING_DIR}/${app_id}.metainfo.xml" DESTINATION "${RAVLEN_DATA_DIR}/metainfo")

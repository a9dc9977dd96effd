# Run by cpack after it installed into its staging folder: the build folder's
# install manifests as they were before (CPackSaveManifests.cmake), so the
# staging install leaves no trace there.
set(saved "${CPACK_TOPLEVEL_DIRECTORY}/build-manifests")
if(NOT IS_DIRECTORY "${saved}")
    message(FATAL_ERROR "No saved install manifests in ${saved}")
endif()
file(GLOB written "${CPACK_RAVLEN_BUILD_DIR}/install_manifest*.txt")
if(written)
    file(REMOVE ${written})
endif()
file(GLOB manifests "${saved}/install_manifest*.txt")
if(manifests)
    execute_process(COMMAND cp -p ${manifests} "${CPACK_RAVLEN_BUILD_DIR}" COMMAND_ERROR_IS_FATAL ANY)
endif()
file(REMOVE_RECURSE "${saved}")

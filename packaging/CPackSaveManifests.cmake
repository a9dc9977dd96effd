# Run by cpack before it installs into its staging folder: keeps a copy of
# the build folder's install manifests (CPackRestoreManifests.cmake puts them
# back), with their times.
set(saved "${CPACK_TOPLEVEL_DIRECTORY}/build-manifests")
file(REMOVE_RECURSE "${saved}")
file(MAKE_DIRECTORY "${saved}")
file(GLOB manifests "${CPACK_RAVLEN_BUILD_DIR}/install_manifest*.txt")
if(manifests)
    execute_process(COMMAND cp -p ${manifests} "${saved}" COMMAND_ERROR_IS_FATAL ANY)
endif()

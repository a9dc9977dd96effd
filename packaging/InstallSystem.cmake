# Run at install time, for a system install (the DEB): what it adds outside
# the program's folder, and the links in it.
#
# In: RAVLEN_PACKAGING_DIR   this folder
#     RAVLEN_PROGRAM_DIR     the program's folder (InstallLayout.cmake)

# the command on the PATH, and the manual pages that man finds for it
ravlen_install_link("${RAVLEN_PROGRAM_DIR}/ravlen" /usr/bin/ravlen)
ravlen_install_gzip("${RAVLEN_PACKAGING_DIR}/man/ravlen.1" /usr/share/man/man1/ravlen.1.gz)
ravlen_install_gzip("${RAVLEN_PACKAGING_DIR}/man/zh_CN/ravlen.1" /usr/share/man/zh_CN/man1/ravlen.1.gz)

# what a Debian package tells about itself
file(READ "${RAVLEN_PACKAGING_DIR}/debian/copyright" copyright)
ravlen_install_text(/usr/share/doc/ravlen/copyright "${copyright}")
ravlen_install_gzip("${RAVLEN_PACKAGING_DIR}/changelog" /usr/share/doc/ravlen/changelog.gz)
ravlen_install_gzip("${RAVLEN_PACKAGING_DIR}/debian/changelog" /usr/share/doc/ravlen/changelog.Debian.gz)
# what an administrator must know at an upgrade; apt-listchanges shows it
ravlen_install_gzip("${RAVLEN_PACKAGING_DIR}/debian/NEWS" /usr/share/doc/ravlen/NEWS.Debian.gz)
file(READ "${RAVLEN_PACKAGING_DIR}/debian/lintian-overrides" overrides)
ravlen_install_text(/usr/share/lintian/overrides/ravlen "${overrides}")

# the shared catalogue and the server settings, found beside the program
set(RAVLEN_SHARED_CATALOGUE /var/opt/ravlen/coil.mdb)
set(RAVLEN_SERVER_SETTINGS /etc/opt/ravlen/coil.server)
include("${RAVLEN_PACKAGING_DIR}/InstallCatalogueLink.cmake")

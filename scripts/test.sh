#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; fails on any failure.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# python3 reads the CSV files back, poppler-utils the PDFs; sqlite3 is the
# other program killed in the middle of a write to the catalogue; the install and
# package tests validate what they install (gio launches the desktop entry),
# read the DEB, run lintian and hardening-check (devscripts) on it and groff
# (man-db) on its manual pages, look at the window's class on a virtual X
# display, make a signed apt repository of it (apt-utils, gnupg) and install
# it from there in a throwaway Debian 12 root made with mmdebstrap, and build
# it a second time to compare; postgresql is the throwaway catalogue
# server the team tests start and stop themselves, openssl makes the
# certificates of the one that speaks TLS, and pgbouncer is the connection
# pooler one of them puts in front of it
ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-14-dev locales python3 poppler-utils sqlite3 \
    desktop-file-utils appstream libxml2-utils libglib2.0-bin dpkg-dev file lintian devscripts \
    xvfb xauth x11-utils mmdebstrap man-db apt-utils gnupg postgresql openssl pgbouncer
# the tests run a second time under a locale with a decimal comma
ensure_locale de_DE.UTF-8
build -DRAVLEN_BUILD_TESTS=ON
(cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2)
# Short libFuzzer runs of the decimal-number reader and the spreadsheet reader, in a clang build of their own.
bash "$ROOT/fuzz/run-short.sh" "${BUILD}-fuzz"

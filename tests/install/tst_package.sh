#!/bin/sh
# The packages as cpack makes them: the DEB's files, control data and scripts,
# with no catalogue of its own, only the link to the shared one in
# /var/opt/ravlen (its scripts make that, so upgrades never touch it); lintian
# finds nothing but the files in /opt; hardening-check finds Debian's
# hardening in the programs; the window's class is the one the desktop entry
# names; the team catalogue's server is a debconf question, and there is no
# conffile; the manual pages give groff no warning. The TGZ is one folder,
# named with the machine, with the program beside the sample catalogue and a
# README naming the Debian packages the program needs. The program of each is
# started. Making the packages leaves the build folder's install manifests as
# they were.
#   tst_package.sh <cpack> <build folder> <test plugin folder>
cpack="$1"
build="$2"
RAVLEN_TEST_PLUGINS="$3"
. "$(dirname "$0")/lib.sh"

need_tools dpkg-deb tar lintian hardening-check xvfb-run xprop
make_work_folder
app=example.tolvane.ravlen
sample="$build/data/coil.mdb.sample"

# what cpack must not change in the build folder
build_state() {
    for file in "$build"/install_manifest*.txt; do
        [ -e "$file" ] && stat -c '%n %s %y' "$file" && md5sum "$file"
    done
    find "$build/packaging" | sort
}
build_state >"$work/build-before"

(cd "$build" && "$cpack" -G DEB -B "$work/packages") >"$work/cpack.log" 2>&1 || fail "cpack DEB: $(cat "$work/cpack.log")"
set -- "$work"/packages/ravlen_1.0-1_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "no package ravlen_1.0-1_*.deb: $(ls "$work/packages")"
deb="$1"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ravlen ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.0-1 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Section)" ] || fail "no Section"
field Maintainer | grep -q 'Tolvane软件 <' || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | head -1)" = "Find the cable reel that takes a cable" ] || fail "Description: $(field Description)"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ *(.*//')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite qt6-qpa-plugins libsqlite3-0 \
    libpq5 qt6-translations-l10n "fonts-noto-cjk | fonts-wqy-microhei" fonts-dejavu-core adduser \
    debconf ucf; do
    echo "$depends" | grep -qxF "$package" || fail "does not depend on $package: $(field Depends)"
done
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends: $(field Recommends)"

# Exactly these files and folders, root's and not writable by others; the
# catalogue and the server settings beside the program are links to the
# shared ones, which are no files of the package.
dpkg-deb -c "$deb" | awk '{ $3 = $4 = $5 = ""; print }' | tr -s ' ' | sort >"$work/files"
cat >"$work/expected" <<FILES
drwxr-xr-x root/root ./opt/
drwxr-xr-x root/root ./opt/ravlen/
drwxr-xr-x root/root ./opt/ravlen/share/
drwxr-xr-x root/root ./opt/ravlen/sql/
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/applications/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/ravlen/
drwxr-xr-x root/root ./usr/share/icons/
drwxr-xr-x root/root ./usr/share/icons/hicolor/
drwxr-xr-x root/root ./usr/share/icons/hicolor/scalable/
drwxr-xr-x root/root ./usr/share/icons/hicolor/scalable/apps/
drwxr-xr-x root/root ./usr/share/lintian/
drwxr-xr-x root/root ./usr/share/lintian/overrides/
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
drwxr-xr-x root/root ./usr/share/man/zh_CN/
drwxr-xr-x root/root ./usr/share/man/zh_CN/man1/
drwxr-xr-x root/root ./usr/share/metainfo/
lrwxrwxrwx root/root ./opt/ravlen/coil.mdb -> /var/opt/ravlen/coil.mdb
lrwxrwxrwx root/root ./opt/ravlen/coil.server -> /etc/opt/ravlen/coil.server
lrwxrwxrwx root/root ./usr/bin/ravlen -> /opt/ravlen/ravlen
-rw-r--r-- root/root ./opt/ravlen/share/coil.mdb.sample
-rw-r--r-- root/root ./opt/ravlen/sql/roles-postgresql.sql
-rw-r--r-- root/root ./opt/ravlen/sql/sample_cables.sql
-rw-r--r-- root/root ./opt/ravlen/sql/sample_reels.sql
-rw-r--r-- root/root ./opt/ravlen/sql/schema-postgresql.sql
-rw-r--r-- root/root ./opt/ravlen/sql/schema.sql
-rw-r--r-- root/root ./opt/ravlen/sql/upgrade-postgresql-2.sql
-rw-r--r-- root/root ./opt/ravlen/sql/upgrade-postgresql-3.sql
-rw-r--r-- root/root ./opt/ravlen/sql/upgrade-postgresql-4.sql
-rw-r--r-- root/root ./opt/ravlen/sql/upgrade-postgresql-5.sql
-rw-r--r-- root/root ./opt/ravlen/sql/upgrade-postgresql-6.sql
-rw-r--r-- root/root ./usr/share/applications/$app.desktop
-rw-r--r-- root/root ./usr/share/doc/ravlen/NEWS.Debian.gz
-rw-r--r-- root/root ./usr/share/doc/ravlen/changelog.Debian.gz
-rw-r--r-- root/root ./usr/share/doc/ravlen/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/ravlen/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/$app.svg
-rw-r--r-- root/root ./usr/share/lintian/overrides/ravlen
-rw-r--r-- root/root ./usr/share/man/man1/ravlen.1.gz
-rw-r--r-- root/root ./usr/share/man/zh_CN/man1/ravlen.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/$app.metainfo.xml
-rwxr-xr-x root/root ./opt/ravlen/mkcatalogue
-rwxr-xr-x root/root ./opt/ravlen/ravlen
FILES
sort -o "$work/expected" "$work/expected"
diff "$work/expected" "$work/files" >&2 || fail "the package's files differ from the expected ones"

# the scripts that move, make and keep the catalogue, and ask for the
# server, executable; the question; no conffile (the server settings are
# the debconf answer's, through ucf)
mkdir "$work/control"
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm config; do
    [ -x "$work/control/$script" ] || fail "no executable $script"
    sh -n "$work/control/$script" || fail "$script does not parse"
done
[ ! -e "$work/control/conffiles" ] || fail "conffiles: $(cat "$work/control/conffiles")"
grep -qx 'Template: ravlen/server' "$work/control/templates" || fail "no question ravlen/server: $(cat "$work/control/templates")"
grep -q '^db_input medium ravlen/server' "$work/control/config" || fail "ravlen/server is not asked at priority medium"

dpkg-deb -x "$deb" "$work/root"
# the documents Debian asks for: a machine-readable copyright, changelogs
head -1 "$work/root/usr/share/doc/ravlen/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not machine-readable: $(head -1 "$work/root/usr/share/doc/ravlen/copyright")"
gzip -dc "$work/root/usr/share/doc/ravlen/changelog.Debian.gz" | head -1 | grep -q '^ravlen (1.0-1) ' ||
    fail "changelog.Debian.gz: $(gzip -dc "$work/root/usr/share/doc/ravlen/changelog.Debian.gz" | head -1)"
# the NEWS apt-listchanges shows at an upgrade, in the changelog's form
gzip -dc "$work/root/usr/share/doc/ravlen/NEWS.Debian.gz" >"$work/NEWS"
[ "$(dpkg-parsechangelog -l "$work/NEWS" -S Version)" = 1.0-1 ] || fail "NEWS.Debian.gz: $(head -3 "$work/NEWS")"
grep -q 'deluser NAME ravlen' "$work/NEWS" || fail "NEWS.Debian.gz does not say how to review the group"

# the manual pages as man formats them, without a word from groff
for page in man1/ravlen.1.gz zh_CN/man1/ravlen.1.gz; do
    LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
        "$work/root/usr/share/man/$page" >/dev/null 2>"$work/groff.log" || fail "man $page: $(cat "$work/groff.log")"
    [ ! -s "$work/groff.log" ] || fail "groff on $page: $(cat "$work/groff.log")"
done

# lintian: the files in /opt are all it may say anything about, also at
# the level of information
lintian --display-info --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
grep -E '^[EWIX]: ' "$work/lintian.log" | grep -v '^E: ravlen: dir-or-file-in-opt ' >"$work/lintian.other"
[ ! -s "$work/lintian.other" ] || fail "lintian: $(cat "$work/lintian.other")"
grep -q '^E: ravlen: dir-or-file-in-opt \[opt/ravlen/ravlen\]' "$work/lintian.log" ||
    fail "lintian did not look at the package: $(cat "$work/lintian.log")"

# Debian's hardening in both programs: position independent, stack
# protector, fortified functions, read-only relocations bound at start.
# (Control flow protection is no flag of Debian 12's dpkg-buildflags, and its
# own programs fail that check too.) That every source was compiled with
# _FORTIFY_SOURCE, the compile commands tell.
for program in ravlen mkcatalogue; do
    hardening-check --nocfprotection "$work/root/opt/ravlen/$program" >"$work/hardening.log" 2>&1 ||
        fail "hardening-check $program: $(cat "$work/hardening.log")"
done
grep '"command":' "$build/compile_commands.json" | grep -v -e '-D_FORTIFY_SOURCE=2' -e '-fsanitize' >"$work/unfortified"
[ ! -s "$work/unfortified" ] || fail "compiled without _FORTIFY_SOURCE: $(head -3 "$work/unfortified")"

# the desktop entry starts the program in /opt/ravlen and names its window class
entry="$work/root/usr/share/applications/$app.desktop"
grep -qx 'Exec=/opt/ravlen/ravlen' "$entry" || fail "$(grep '^Exec=' "$entry")"
grep -qx "Icon=$app" "$entry" || fail "$(grep '^Icon=' "$entry")"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || fail "the entry names no window class"
cmp -s "$sample" "$work/root/opt/ravlen/share/coil.mdb.sample" || fail "the sample is not the build's catalogue"
# as the scripts would, the sample becomes the shared catalogue, here in the
# unpacked root, and the link points there; the program opens it through the link
mkdir -p "$work/root/var/opt/ravlen"
cp "$work/root/opt/ravlen/share/coil.mdb.sample" "$work/root/var/opt/ravlen/coil.mdb"
ln -sfn "$work/root/var/opt/ravlen/coil.mdb" "$work/root/opt/ravlen/coil.mdb"
mkdir "$work/elsewhere"
start_ravlen "$work/elsewhere" "$work/root/opt/ravlen/ravlen"

# On an X display the window's class (WM_CLASS: instance, class) is the one
# the entry names, so a dock shows the entry's icon for it.
cat >"$work/wm-class.sh" <<'SCRIPT'
program=$1
log=$2
QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH="$RAVLEN_TEST_PLUGINS" QT_QPA_GENERIC_PLUGINS=ravlenautoanswer \
    RAVLEN_TEST_HOLD_MS=20000 "$program" 2>"$log" &
tries=0
until grep -q '^xid ' "$log"; do
    tries=$((tries + 1))
    if [ "$tries" -ge 300 ]; then
        kill $!
        exit 1
    fi
    sleep 0.1
done
xprop -id "$(sed -n 's/^xid //p' "$log")" WM_CLASS
status=$?
kill $!
wait $! 2>/dev/null
exit $status
SCRIPT
# started as from /usr/bin/ravlen, a link named as the program
mkdir "$work/bin"
ln -s "$work/root/opt/ravlen/ravlen" "$work/bin/ravlen"
RAVLEN_TEST_PLUGINS="$RAVLEN_TEST_PLUGINS" xvfb-run -a sh "$work/wm-class.sh" "$work/bin/ravlen" \
    "$work/x11.log" >"$work/wm-class" 2>"$work/xvfb.log" ||
    fail "no window on the X display: $(cat "$work/x11.log" "$work/xvfb.log")"
[ "$(cat "$work/wm-class")" = "WM_CLASS(STRING) = \"ravlen\", \"$wm_class\"" ] ||
    fail "the window's class is not the entry's ($wm_class): $(cat "$work/wm-class")"

(cd "$build" && "$cpack" -G TGZ -B "$work/packages") >"$work/cpack.log" 2>&1 || fail "cpack TGZ: $(cat "$work/cpack.log")"
folder="ravlen-1.0-Linux-$(uname -m)"
archive="$work/packages/$folder.tar.gz"
tar -tzf "$archive" | sort >"$work/files" || fail "no archive $archive: $(ls "$work/packages")"
printf '%s\n' "$folder/README.txt" "$folder/coil.mdb" "$folder/ravlen" >"$work/expected"
diff "$work/expected" "$work/files" >&2 || fail "the archive's files differ from the expected ones"
mkdir "$work/unpacked"
tar -xzf "$archive" -C "$work/unpacked"
cmp -s "$sample" "$work/unpacked/$folder/coil.mdb" || fail "the archive's catalogue is not the sample"
# its README names the packages the program needs, each one the DEB depends
# on (or one of two it may choose)
needed=$(sed -n 's/^ *apt-get install //p' "$work/unpacked/$folder/README.txt")
[ -n "$needed" ] || fail "the archive's README names no packages: $(cat "$work/unpacked/$folder/README.txt")"
for package in $needed; do
    echo "$depends" | tr '|' '\n' | sed 's/^ *//; s/ *$//' | grep -qxF "$package" ||
        fail "the README names $package, which the DEB does not depend on: $(field Depends)"
done
for package in libqt6widgets6 libqt6sql6-sqlite qt6-qpa-plugins libpq5; do
    echo " $needed " | grep -q " $package " || fail "the README does not name $package: $needed"
done
start_ravlen "$work/unpacked/$folder" ./ravlen

build_state >"$work/build-after"
diff "$work/build-before" "$work/build-after" >&2 || fail "cpack changed the build folder"

echo "packages checked: $(basename "$deb"), $(basename "$archive")"

#!/bin/sh
# The packages as cpack makes them: the DEB's files, control data and scripts,
# with no catalogue of its own, only the link to the shared one in
# /var/opt/ravlen (its scripts make that, so upgrades never touch it); the TGZ
# as one folder with the program beside the sample catalogue. The program of
# each is started.
#   tst_package.sh <cpack> <build folder> <test plugin folder>
cpack="$1"
build="$2"
RAVLEN_TEST_PLUGINS="$3"
. "$(dirname "$0")/lib.sh"

need_tools dpkg-deb tar
make_work_folder
app=example.tolvane.ravlen
sample="$build/bin/coil.mdb"

(cd "$build" && "$cpack" -G DEB -B "$work/packages") >"$work/cpack.log" 2>&1 || fail "cpack DEB: $(cat "$work/cpack.log")"
set -- "$work"/packages/ravlen_1.0_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "no package ravlen_1.0_*.deb"
deb="$1"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ravlen ] || fail "Package: $(field Package)"
[ "$(field Version)" = 1.0 ] || fail "Version: $(field Version)"
[ -n "$(field Section)" ] || fail "no Section"
field Maintainer | grep -q 'Tolvane软件 <' || fail "Maintainer: $(field Maintainer)"
[ "$(field Description | head -1)" = "Find the cable reel that takes a cable" ] || fail "Description: $(field Description)"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite qt6-qpa-plugins libsqlite3-0 libpq5 \
    fonts-noto-cjk fonts-wqy-microhei fonts-dejavu-core adduser; do
    echo "$depends" | grep -qx "$package" || fail "does not depend on $package: $(field Depends)"
done

# Exactly these files and folders, root's and not writable by others; the
# catalogue beside the program is a link to the shared one, which is no file
# of the package.
dpkg-deb -c "$deb" | awk '{ $3 = $4 = $5 = ""; print }' | tr -s ' ' | sort >"$work/files"
cat >"$work/expected" <<FILES
drwxr-xr-x root/root ./opt/
drwxr-xr-x root/root ./opt/ravlen/
drwxr-xr-x root/root ./opt/ravlen/share/
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/applications/
drwxr-xr-x root/root ./usr/share/icons/
drwxr-xr-x root/root ./usr/share/icons/hicolor/
drwxr-xr-x root/root ./usr/share/icons/hicolor/scalable/
drwxr-xr-x root/root ./usr/share/icons/hicolor/scalable/apps/
drwxr-xr-x root/root ./usr/share/metainfo/
lrwxrwxrwx root/root ./opt/ravlen/coil.mdb -> /var/opt/ravlen/coil.mdb
-rw-r--r-- root/root ./opt/ravlen/share/coil.mdb.sample
-rw-r--r-- root/root ./usr/share/applications/$app.desktop
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/$app.svg
-rw-r--r-- root/root ./usr/share/metainfo/$app.metainfo.xml
-rwxr-xr-x root/root ./opt/ravlen/ravlen
FILES
sort -o "$work/expected" "$work/expected"
diff "$work/expected" "$work/files" >&2 || fail "the package's files differ from the expected ones"

# the scripts that make and keep the catalogue, executable; no conffile
mkdir "$work/control"
dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
    [ -x "$work/control/$script" ] || fail "no executable $script"
    sh -n "$work/control/$script" || fail "$script does not parse"
done
[ ! -s "$work/control/conffiles" ] || fail "conffiles: $(cat "$work/control/conffiles")"
grep -q 'coil.mdb.sample' "$work/control/postinst" || fail "postinst does not install the sample catalogue"
grep -q '^data=/var/opt/ravlen$' "$work/control/postinst" || fail "postinst does not make the catalogue's folder"
grep -q purge "$work/control/postrm" || fail "postrm does not handle purge"
grep -q '^data=/var/opt/ravlen$' "$work/control/postrm" || fail "postrm does not purge the catalogue's folder"

# the desktop entry starts the program in /opt/ravlen; the program starts
dpkg-deb -x "$deb" "$work/root"
entry="$work/root/usr/share/applications/$app.desktop"
grep -qx 'Exec=/opt/ravlen/ravlen' "$entry" || fail "$(grep '^Exec=' "$entry")"
grep -qx "Icon=$app" "$entry" || fail "$(grep '^Icon=' "$entry")"
cmp -s "$sample" "$work/root/opt/ravlen/share/coil.mdb.sample" || fail "the sample is not the build's catalogue"
# as the scripts would, the sample becomes the shared catalogue, here in the
# unpacked root, and the link points there; the program opens it through the link
mkdir -p "$work/root/var/opt/ravlen"
cp "$work/root/opt/ravlen/share/coil.mdb.sample" "$work/root/var/opt/ravlen/coil.mdb"
ln -sfn "$work/root/var/opt/ravlen/coil.mdb" "$work/root/opt/ravlen/coil.mdb"
mkdir "$work/elsewhere"
start_ravlen "$work/elsewhere" "$work/root/opt/ravlen/ravlen"

(cd "$build" && "$cpack" -G TGZ -B "$work/packages") >"$work/cpack.log" 2>&1 || fail "cpack TGZ: $(cat "$work/cpack.log")"
archive="$work/packages/ravlen-1.0-Linux.tar.gz"
tar -tzf "$archive" | sort >"$work/files" || fail "no archive $archive"
printf '%s\n' ravlen-1.0-Linux/coil.mdb ravlen-1.0-Linux/ravlen >"$work/expected"
diff "$work/expected" "$work/files" >&2 || fail "the archive's files differ from the expected ones"
mkdir "$work/unpacked"
tar -xzf "$archive" -C "$work/unpacked"
start_ravlen "$work/unpacked/ravlen-1.0-Linux" ./ravlen

echo "packages checked: $(basename "$deb"), $(basename "$archive")"

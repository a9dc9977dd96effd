#!/bin/sh
# `cmake --install` of the build into a new prefix, checked as a user would
# meet it: the desktop entry and metainfo pass their validators, the entry
# starts the installed program, which finds its catalogue from any folder; a
# second install keeps a catalogue that was changed. A prefix with a % in it
# gives an entry that a desktop's launcher (GLib's gio) starts. The standard
# prefixes /usr and /usr/local give the program's folder lib/ravlen with the
# link bin/ravlen. The system install's link to the shared catalogue never
# takes a catalogue's place.
#   tst_install.sh <cmake> <build folder> <test plugin folder> <mkcatalogue> <schema.sql>
cmake="$1"
build="$2"
RAVLEN_TEST_PLUGINS="$3"
mkcatalogue="$4"
schema="$5"
. "$(dirname "$0")/lib.sh"

need_tools desktop-file-validate appstreamcli xmllint gio
make_work_folder
# a prefix that the desktop entry must quote and escape
prefix="$work/Ravlen \$HOME"
app=example.tolvane.ravlen
entry="$prefix/share/applications/$app.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/$app.svg"
metainfo="$prefix/share/metainfo/$app.metainfo.xml"
sample="$build/data/coil.mdb.sample"

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "install: $(cat "$work/install.log")"
[ -x "$prefix/ravlen" ] || fail "no program $prefix/ravlen"
cmp -s "$sample" "$prefix/coil.mdb" || fail "the sample catalogue is not beside the program"
[ ! -L "$prefix/coil.mdb" ] || fail "the catalogue beside the program is a link"
for file in "$entry" "$icon" "$metainfo"; do
    [ -f "$file" ] || fail "not installed: $file"
done

desktop-file-validate "$entry" || fail "desktop entry not valid"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "metainfo not valid"
xmllint --noout "$icon" || fail "icon not well-formed"
[ "$(xmllint --xpath 'local-name(/*)' "$icon")" = svg ] || fail "icon is no SVG"

# exec_words ENTRY: the Exec line, read as the desktop entry specification
# says: string escapes first, then %% and the quoting, which follows the shell's.
exec_words() {
    exec_line=$(sed -n 's/^Exec=//p' "$1")
    exec_line=$(printf '%s' "$exec_line" | sed 's/\\\\/\\/g' | sed 's/%%/%/g')
}
exec_words "$entry"
eval "set -- $exec_line"
[ $# -eq 1 ] && [ "$1" = "$prefix/ravlen" ] || fail "Exec names no installed program: $exec_line"
icon_line=$(sed -n 's/^Icon=//p' "$entry")
[ "$(printf '%s' "$icon_line" | sed 's/\\\\/\\/g')" = "$icon" ] || fail "Icon does not name the installed icon: $icon_line"
grep -qx "StartupWMClass=$app" "$entry" || fail "the entry names no window class: $(grep '^StartupWMClass' "$entry")"
for file in "$prefix/mkcatalogue" "$prefix/sql/schema.sql" "$prefix/sql/schema-postgresql.sql" \
    "$prefix/sql/sample_reels.sql" "$prefix/sql/sample_cables.sql" "$prefix/share/man/man1/ravlen.1" "$prefix/share/man/zh_CN/man1/ravlen.1"; do
    [ -f "$file" ] || fail "not installed: $file"
done

mkdir "$work/elsewhere"
start_ravlen "$work/elsewhere" "$@"
# started through a link elsewhere, it still finds the catalogue beside it
ln -s "$prefix/ravlen" "$work/elsewhere/ravlen"
start_ravlen "$work/elsewhere" ./ravlen

# a catalogue changed since is kept by the next install
printf "INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID) VALUES ('φ4000', 4000, 2000, 2200, 100, 0.9, '0');\n" >"$work/reel.sql"
"$mkcatalogue" "$prefix/coil.mdb" "$schema" "$work/reel.sql" || fail "cannot change the installed catalogue"
cp "$prefix/coil.mdb" "$work/changed.mdb"
cmp -s "$sample" "$work/changed.mdb" && fail "the catalogue did not change"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "second install: $(cat "$work/install.log")"
cmp -s "$work/changed.mdb" "$prefix/coil.mdb" || fail "the second install replaced the changed catalogue"

# a journal left without its catalogue goes when the sample comes
rm "$prefix/coil.mdb"
echo "left over" >"$prefix/coil.mdb-journal"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "third install: $(cat "$work/install.log")"
cmp -s "$sample" "$prefix/coil.mdb" || fail "a missing catalogue was not installed again"
[ ! -e "$prefix/coil.mdb-journal" ] || fail "a journal without its catalogue was kept"

# staged with DESTDIR, the entry names the program where it will be, not the stage
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /opt/ravlen-staged >"$work/install.log" 2>&1 ||
    fail "staged install: $(cat "$work/install.log")"
[ -x "$work/stage/opt/ravlen-staged/ravlen" ] || fail "staged program missing"
grep -qx 'Exec=/opt/ravlen-staged/ravlen' "$work/stage/opt/ravlen-staged/share/applications/$app.desktop" ||
    fail "staged entry: $(grep '^Exec=' "$work/stage/opt/ravlen-staged/share/applications/$app.desktop")"
# the system install's link does not replace the catalogue staged there
DESTDIR="$work/stage" "$cmake" --install "$build" --prefix /opt/ravlen-staged --component system \
    >"$work/install.log" 2>&1 && fail "the system install put its link in the place of a catalogue"
grep -q 'is a catalogue' "$work/install.log" || fail "system install over a catalogue: $(cat "$work/install.log")"
[ ! -L "$work/stage/opt/ravlen-staged/coil.mdb" ] && cmp -s "$sample" "$work/stage/opt/ravlen-staged/coil.mdb" ||
    fail "the staged catalogue did not stay"

# A prefix with a % in it: the entry still starts the installed program, as
# its Exec line says and through GLib's launcher.
percent="$work/100% Ravlen"
"$cmake" --install "$build" --prefix "$percent" >"$work/install.log" 2>&1 || fail "install to $percent: $(cat "$work/install.log")"
entry="$percent/share/applications/$app.desktop"
desktop-file-validate "$entry" || fail "desktop entry for $percent not valid"
exec_words "$entry"
eval "set -- $exec_line"
start_ravlen "$work/elsewhere" "$@"
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$RAVLEN_TEST_PLUGINS" QT_QPA_GENERIC_PLUGINS=ravlenautoanswer \
    gio launch "$entry" 2>"$work/gio.log" || fail "gio cannot start $entry: $(cat "$work/gio.log")"
# gio leaves the program running; its lines come as it shows its window and ends
tries=0
until grep -q '^window ' "$work/gio.log" && ! running "$percent/ravlen"; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || fail "the program gio started did not show its window and end: $(cat "$work/gio.log")"
    sleep 0.1
done
[ "$(grep -E '^(box|window) ' "$work/gio.log")" = "$window_line" ] ||
    fail "started by gio: $(grep -E '^(box|window) ' "$work/gio.log")"

# The standard prefixes: the program's folder lib/ravlen, a link to the
# program in bin, the entry naming that link and the icon by name.
for standard in /usr /usr/local; do
    stage="$work/standard"
    rm -rf "$stage"
    DESTDIR="$stage" "$cmake" --install "$build" --prefix "$standard" >"$work/install.log" 2>&1 ||
        fail "install to $standard: $(cat "$work/install.log")"
    root="$stage$standard"
    [ "$(readlink "$root/bin/ravlen")" = ../lib/ravlen/ravlen ] || fail "$standard/bin/ravlen: $(ls -l "$root/bin")"
    for file in lib/ravlen/ravlen lib/ravlen/mkcatalogue lib/ravlen/sql/schema.sql share/man/man1/ravlen.1 \
        share/icons/hicolor/scalable/apps/$app.svg share/metainfo/$app.metainfo.xml; do
        [ -f "$root/$file" ] || fail "not installed: $standard/$file"
    done
    cmp -s "$sample" "$root/lib/ravlen/coil.mdb" || fail "no catalogue in $standard/lib/ravlen"
    [ ! -e "$root/ravlen" ] && [ ! -e "$root/coil.mdb" ] || fail "program or catalogue right in $standard"
    entry="$root/share/applications/$app.desktop"
    desktop-file-validate "$entry" || fail "desktop entry for $standard not valid"
    grep -qx "Exec=$standard/bin/ravlen" "$entry" || fail "$standard: $(grep '^Exec=' "$entry")"
    grep -qx "Icon=$app" "$entry" || fail "$standard: $(grep '^Icon=' "$entry")"
    # started through the link in bin, the program finds the catalogue in its own folder
    start_ravlen "$work/elsewhere" "$root/bin/ravlen"
done

# a prefix relative to the current folder: the entry names the program by its full path
(cd "$work" && "$cmake" --install "$build" --prefix relative) >"$work/install.log" 2>&1 ||
    fail "install to a relative prefix: $(cat "$work/install.log")"
grep -qxF "Exec=$work/relative/ravlen" "$work/relative/share/applications/$app.desktop" ||
    fail "relative prefix: $(grep '^Exec=' "$work/relative/share/applications/$app.desktop")"
cmp -s "$sample" "$work/relative/coil.mdb" || fail "relative prefix: no catalogue"

echo "installed, validated and started: $prefix"

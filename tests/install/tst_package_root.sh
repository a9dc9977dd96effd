#!/bin/sh
# The DEB installed for real, with its maintainer scripts, by apt-get in a
# throwaway Debian 12 root made with mmdebstrap:
#  - installed over a catalogue that `cmake --install --prefix /opt/ravlen`
#    left there, changed and with the journal of a killed write beside it:
#    the catalogue is kept, and the journal played back;
#  - users made before the install keep their groups, and nobody joins the
#    group ravlen; such a user sees the catalogue and is told in Chinese that
#    it is read-only for them; once added with adduser, they write to it;
#  - the journal one member's killed write leaves is played back by the next
#    member, though the sticky folder keeps them from deleting each other's
#    files and the catalogue;
#  - an upgrade keeps the catalogue, the group and the folder; a removal
#    keeps the catalogue and leaves /opt; an install over a catalogue already
#    in /var/opt/ravlen keeps both; a purge deletes the catalogue and says
#    what it kept; an install after the purge starts from the sample.
#   tst_package_root.sh <cpack> <cmake> <build folder> <test plugin folder>
cpack="$1"
cmake="$2"
build="$3"
plugins="$4"
. "$(dirname "$0")/lib.sh"

say() { echo "$(date +%T) $*"; }

need_tools mmdebstrap dpkg-deb unshare chroot md5sum
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: making a Debian root and installing in it takes root"
    exit 77
fi
# the mounts in the root are this test's own and go with it
if [ -z "${RAVLEN_OWN_MOUNTS:-}" ]; then
    RAVLEN_OWN_MOUNTS=1 exec unshare --mount --propagation private sh "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ravlen-root.XXXXXX") || fail "no temporary folder"
root="$work/root"
trap 'umount "$root/proc" 2>/dev/null; rm -rf --one-file-system "$work"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$work/packages") >"$work/cpack.log" 2>&1 || fail "cpack DEB: $(cat "$work/cpack.log")"
set -- "$work"/packages/ravlen_1.0-1_*.deb
[ -f "$1" ] || fail "no package: $(ls "$work/packages")"
deb="$1"
# the next version, for an upgrade: the same files and scripts
mkdir "$work/next"
dpkg-deb -R "$deb" "$work/next/tree"
sed -i 's/^Version: 1.0-1$/Version: 1.0-2/' "$work/next/tree/DEBIAN/control"
dpkg-deb -b --root-owner-group "$work/next/tree" "$work/next/ravlen_1.0-2.deb" >/dev/null || fail "no package 1.0-2"

say "making a Debian 12 root"
mmdebstrap --variant=apt --include=passwd,sqlite3,fonts-wqy-microhei --skip=cleanup/apt/lists \
    bookworm "$root" >"$work/mmdebstrap.log" 2>&1 || fail "mmdebstrap: $(tail -20 "$work/mmdebstrap.log")"
mount -t proc proc "$root/proc" || fail "cannot mount /proc in the root"
[ -s "$root/etc/resolv.conf" ] || cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$work/next/ravlen_1.0-2.deb" "$root/tmp/"
cp -r "$plugins" "$root/tmp/ravlen-test-plugins"
chmod -R a+rX "$root/tmp/ravlen-test-plugins"

in_root() { chroot "$root" "$@"; }
# apt_get LOG ARGUMENT...: apt-get in the root, its output in LOG
apt_get() {
    log=$1
    shift
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get -y "$@" >"$log" 2>&1 || fail "apt-get $*: $(tail -30 "$log")"
}
# as_user USER COMMAND...: COMMAND as USER, with the groups of a new login
as_user() {
    user=$1
    shift
    chroot "$root" setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i HOME="/home/$user" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 "$@"
}
# ravlen_as USER LOG [DIAMETER]: the program, started from the PATH as USER,
# with the test plugin; with DIAMETER it calculates once. LOG gets the
# plugin's lines; fails unless the program ended well.
ravlen_as() {
    as_user "$1" QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=/tmp/ravlen-test-plugins \
        QT_QPA_GENERIC_PLUGINS=ravlenautoanswer RAVLEN_TEST_DIAMETER="${3:-}" timeout 60 ravlen \
        >/dev/null 2>"$work/ravlen.log"
    status=$?
    grep -E '^(box|window|calculate) ' "$work/ravlen.log" >"$2"
    [ "$status" -eq 0 ] || fail "ravlen as $1 ended with $status: $(tail -5 "$work/ravlen.log")"
}
sql() { in_root sqlite3 /var/opt/ravlen/coil.mdb "$1"; }
sum() { md5sum <"$root$1" | cut -d' ' -f1; }
# crash_in_write USER CATALOGUE: as USER, sqlite3 writes many reels to
# CATALOGUE and is killed before it commits: the file holds pages of the
# half-done write, the journal the pages they replaced.
crash_in_write() {
    size=$(stat -c %s "$root$2")
    printf '%s\n' "PRAGMA cache_size=10;" "BEGIN IMMEDIATE;" \
        "INSERT INTO t_ravlen (FName) SELECT 'half written' FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) SELECT i FROM n);" \
        '.shell kill -9 $PPID' | as_user "$1" sqlite3 "$2" >/dev/null 2>&1
    [ "$(stat -c %s "$root$2-journal")" -gt 0 ] || fail "$1's killed write left no journal"
    [ "$(stat -c %s "$root$2")" -gt "$size" ] || fail "$1's killed write left nothing half done in $2"
}
# played_back: the catalogue holds nothing of a killed write, is whole, and
# its journal is empty
played_back() {
    [ "$(stat -c %s "$root/var/opt/ravlen/coil.mdb-journal")" -eq 0 ] || fail "the journal was not played back"
    [ "$(sql "select count(*) from t_ravlen where FName = 'half written'")" = 0 ] ||
        fail "the killed write's reels are in the catalogue"
    [ "$(sql 'pragma integrity_check')" = ok ] || fail "the catalogue is damaged: $(sql 'pragma integrity_check')"
}
window="$window_line"

# Users made before the install: an engineer and a service account.
in_root useradd --create-home --shell /bin/bash carol || fail "no user carol"
in_root useradd --system --shell /usr/sbin/nologin reelsvc || fail "no user reelsvc"
carol_groups=$(in_root id -Gn carol)
svc_groups=$(in_root id -Gn reelsvc)

# The README's earlier recipe: the program installed to /opt/ravlen with
# cmake, a reel added to its catalogue, and a write killed half-way.
DESTDIR="$root" "$cmake" --install "$build" --prefix /opt/ravlen >"$work/cmake.log" 2>&1 ||
    fail "cmake --install: $(cat "$work/cmake.log")"
in_root sqlite3 /opt/ravlen/coil.mdb \
    "INSERT INTO t_ravlen (FName, FWJ, FNJ, FKD, FYL, FXS, FModelID) VALUES ('φ4000', 4000, 2000, 2200, 100, 0.9, '0')" ||
    fail "cannot add a reel"
crash_in_write root /opt/ravlen/coil.mdb

say "installing the package"
apt_get "$work/install.log" install /tmp/$(basename "$deb")
grep -qx 'ravlen: /opt/ravlen/coil.mdb is now /var/opt/ravlen/coil.mdb, where /opt/ravlen/coil.mdb points.' \
    "$work/install.log" || fail "the install did not say where the catalogue went: $(cat "$work/install.log")"
[ "$(readlink "$root/opt/ravlen/coil.mdb")" = /var/opt/ravlen/coil.mdb ] || fail "/opt/ravlen/coil.mdb is no link"
[ "$(in_root stat -c '%U:%G %a' /var/opt/ravlen)" = "root:ravlen 3775" ] ||
    fail "catalogue folder: $(in_root stat -c '%U:%G %a' /var/opt/ravlen)"
[ "$(in_root stat -c '%U:%G %a' /var/opt/ravlen/coil.mdb /var/opt/ravlen/coil.mdb-journal)" = "root:ravlen 664
root:ravlen 664" ] || fail "catalogue and journal: $(ls -l "$root/var/opt/ravlen")"
# nobody was put in the group, and the users' groups are as they were
[ "$(in_root getent group ravlen | cut -d: -f4)" = "" ] || fail "members of ravlen: $(in_root getent group ravlen)"
[ "$(in_root id -Gn carol)" = "$carol_groups" ] || fail "carol's groups changed: $(in_root id -Gn carol)"
[ "$(in_root id -Gn reelsvc)" = "$svc_groups" ] || fail "reelsvc's groups changed: $(in_root id -Gn reelsvc)"

# A user added to the group opens the catalogue: the journal that came with
# it is played back, though it is root's in a sticky folder.
in_root useradd --create-home --shell /bin/bash dave || fail "no user dave"
in_root adduser --quiet dave ravlen || fail "cannot add dave to ravlen"
ravlen_as dave "$work/said"
[ "$(cat "$work/said")" = "$window" ] || fail "dave: $(cat "$work/said")"
played_back
[ "$(sql "select count(*) from t_ravlen where FName = 'φ4000'")" = 1 ] || fail "the reel added before the install is gone"
reels=$(sql 'select count(*) from t_ravlen')

# carol, outside the group: the reels are shown, a calculation is refused
# with what to do, and the catalogue stays as it was.
before=$(sum /var/opt/ravlen/coil.mdb)
ravlen_as carol "$work/said" 40
cat >"$work/expected" <<SAID
$window
calculate 40
box critical 电缆Kelvoro 数据库文件【/var/opt/ravlen/coil.mdb】对当前用户只读，无法保存修改。\\n请管理员把您加入用户组 ravlen，然后您重新登录即可 (sudo adduser carol ravlen)
SAID
diff "$work/expected" "$work/said" >&2 || fail "carol outside the group"
[ "$(sum /var/opt/ravlen/coil.mdb)" = "$before" ] || fail "the refused calculation changed the catalogue"

# added with adduser, and logged in again, carol writes
in_root adduser --quiet carol ravlen || fail "cannot add carol to ravlen"
ravlen_as carol "$work/said" 40
printf '%s\n' "$window" "calculate 40" | diff - "$work/said" >&2 || fail "carol in the group"
[ "$(sql 'select count(*) from t_ravlen where FQtyBS is not null and FQtyQR is not null')" = "$reels" ] ||
    fail "carol's calculation stored no figures"
figures=$(sql 'select FItemID, FCS, FQS, FQtyBS, FQtyQR from t_ravlen order by FItemID' | md5sum)

# carol's write is killed with no journal there before: the journal is
# hers. dave may delete neither it nor the catalogue, yet his start plays it
# back.
rm "$root/var/opt/ravlen/coil.mdb-journal"
crash_in_write carol /var/opt/ravlen/coil.mdb
[ "$(in_root stat -c '%U:%G %a' /var/opt/ravlen/coil.mdb-journal)" = "carol:ravlen 664" ] ||
    fail "carol's journal: $(in_root stat -c '%U:%G %a' /var/opt/ravlen/coil.mdb-journal)"
as_user dave rm -f /var/opt/ravlen/coil.mdb-journal 2>/dev/null && fail "dave deleted carol's journal"
as_user dave rm -f /var/opt/ravlen/coil.mdb 2>/dev/null && fail "dave deleted the catalogue"
ravlen_as dave "$work/said"
[ "$(cat "$work/said")" = "$window" ] || fail "dave after carol's killed write: $(cat "$work/said")"
played_back
[ "$(sql 'select FItemID, FCS, FQS, FQtyBS, FQtyQR from t_ravlen order by FItemID' | md5sum)" = "$figures" ] ||
    fail "the figures carol stored changed"

# The upgrade keeps the catalogue, the group and the folder.
catalogue=$(sum /var/opt/ravlen/coil.mdb)
override=$(in_root dpkg-statoverride --list /var/opt/ravlen)
members=$(in_root getent group ravlen | cut -d: -f4)
say "upgrading"
apt_get "$work/upgrade.log" install /tmp/ravlen_1.0-2.deb
[ "$(in_root dpkg-query -W -f '${Version}' ravlen)" = 1.0-2 ] || fail "not upgraded: $(cat "$work/upgrade.log")"
[ "$(sum /var/opt/ravlen/coil.mdb)" = "$catalogue" ] || fail "the upgrade changed the catalogue"
[ "$(in_root dpkg-statoverride --list /var/opt/ravlen)" = "$override" ] || fail "the upgrade changed the folder's override"
[ "$(in_root stat -c '%U:%G %a' /var/opt/ravlen)" = "root:ravlen 3775" ] || fail "the upgrade changed the folder"
[ "$(in_root getent group ravlen | cut -d: -f4)" = "$members" ] || fail "the upgrade changed the group"
[ "$members" = dave,carol ] || [ "$members" = carol,dave ] || fail "members of ravlen: $members"

# What the cmake install left beside the package's files goes, so that the
# removal empties /opt: /opt stays all the same.
in_root dpkg -L ravlen >"$work/owned"
find "$root/opt" -mindepth 1 -depth | sed "s|^$root||" | while read -r file; do
    grep -qxF "$file" "$work/owned" || rm -d "$root$file"
done
say "removing"
apt_get "$work/remove.log" remove ravlen
[ -d "$root/opt" ] && [ ! -e "$root/opt/ravlen" ] || fail "after the removal: $(ls -la "$root/opt")"
[ ! -e "$root/usr/bin/ravlen" ] && [ ! -L "$root/usr/bin/ravlen" ] || fail "/usr/bin/ravlen is still there"
[ "$(sum /var/opt/ravlen/coil.mdb)" = "$catalogue" ] || fail "the removal changed the catalogue"

# Installed again over a catalogue and a coil.server in /opt/ravlen (a
# second cmake install): the shared catalogue stays, the other is kept
# beside it, and the server settings go where the link points.
mkdir -p "$root/opt/ravlen"
cp "$build/bin/coil.mdb" "$root/opt/ravlen/coil.mdb"
printf 'host=db.plant dbname=ravlen user=ravlen\n' >"$root/opt/ravlen/coil.server"
say "installing again"
apt_get "$work/reinstall.log" install /tmp/ravlen_1.0-2.deb
grep -qx 'ravlen: /var/opt/ravlen/coil.mdb was already there and stays as it is; /opt/ravlen/coil.mdb is kept as /var/opt/ravlen/coil-from-opt.mdb.' \
    "$work/reinstall.log" || fail "the install did not say where each catalogue went: $(cat "$work/reinstall.log")"
grep -qx 'ravlen: /opt/ravlen/coil.server is now /etc/opt/ravlen/coil.server, where /opt/ravlen/coil.server points.' \
    "$work/reinstall.log" || fail "the install did not say where coil.server went: $(cat "$work/reinstall.log")"
[ "$(sum /var/opt/ravlen/coil.mdb)" = "$catalogue" ] || fail "the install replaced the shared catalogue"
cmp -s "$build/bin/coil.mdb" "$root/var/opt/ravlen/coil-from-opt.mdb" || fail "the catalogue from /opt/ravlen was not kept"
[ "$(cat "$root/etc/opt/ravlen/coil.server")" = 'host=db.plant dbname=ravlen user=ravlen' ] || fail "coil.server was not kept"
[ "$(readlink "$root/opt/ravlen/coil.server")" = /etc/opt/ravlen/coil.server ] || fail "/opt/ravlen/coil.server is no link"

# The purge deletes the catalogue and its journal, and keeps, with a word,
# what is no part of the package.
say "purging"
apt_get "$work/purge.log" purge ravlen
[ ! -e "$root/var/opt/ravlen/coil.mdb" ] && [ ! -e "$root/var/opt/ravlen/coil.mdb-journal" ] ||
    fail "the purge kept the catalogue: $(ls -la "$root/var/opt/ravlen")"
[ "$(ls -A "$root/var/opt/ravlen")" = coil-from-opt.mdb ] || fail "after the purge: $(ls -A "$root/var/opt/ravlen")"
[ "$(ls -A "$root/etc/opt/ravlen")" = coil.server ] || fail "after the purge: $(ls -A "$root/etc/opt/ravlen")"
grep -q '^ravlen: /var/opt/ravlen still holds files that are no part of the package; it is kept:' "$work/purge.log" ||
    fail "the purge did not say what it kept: $(cat "$work/purge.log")"
for folder in /opt /etc/opt /var/opt; do
    [ -d "$root$folder" ] || fail "the purge deleted $folder"
done
in_root getent group ravlen >/dev/null || fail "the purge deleted the group"
in_root dpkg-statoverride --list /var/opt/ravlen >/dev/null && fail "the purge kept the folder's override"

# installed after the purge: the sample again, the folder as at first
rm -r "$root/var/opt/ravlen" "$root/etc/opt/ravlen"
say "installing after the purge"
apt_get "$work/fresh.log" install /tmp/$(basename "$deb")
cmp -s "$build/bin/coil.mdb" "$root/var/opt/ravlen/coil.mdb" || fail "no sample catalogue after the purge"
[ "$(in_root stat -c '%U:%G %a' /var/opt/ravlen /var/opt/ravlen/coil.mdb)" = "root:ravlen 3775
root:ravlen 664" ] || fail "after the purge: $(ls -la "$root/var/opt/ravlen")"
ravlen_as carol "$work/said" 40
printf '%s\n' "$window" "calculate 40" | diff - "$work/said" >&2 || fail "carol after the purge"

say "installed, used, upgraded, removed, installed again and purged in a Debian 12 root"

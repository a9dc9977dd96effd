#!/bin/sh
# The DEB installed for real, with its maintainer scripts, by apt-get in a
# throwaway Debian 12 root made with mmdebstrap, most of the time from a
# signed apt repository made with packaging/apt-repository.sh:
#  - the TGZ's program runs on a bare root with the packages its README names;
#  - an upgrade from the first release, 1.0, makes the catalogue's folder
#    sticky (3775), keeps the users 1.0 put in the group ravlen and says so
#    (and apt-listchanges shows the NEWS entry); an administrator's own
#    override of the folder is kept; a downgrade to 1.0 is refused;
#  - installed over a catalogue that `cmake --install --prefix /opt/ravlen`
#    left there, changed and with the journal of a killed write beside it:
#    the catalogue is kept, and the journal played back; the rest of that
#    install goes;
#  - users made before the install keep their groups, and nobody joins the
#    group ravlen; such a user sees the catalogue and is told in Chinese that
#    it is read-only for them; once added with adduser, they write to it;
#  - the journal one member's killed write leaves is played back by the next
#    member, though the sticky folder keeps them from deleting each other's
#    files and the catalogue; a user outside the group meanwhile is told why
#    the program cannot start, and the system log (rsyslog in the root) keeps
#    it; so it does an action undone because another program held the file;
#  - mkcatalogue run by a member on the shared catalogue refuses and leaves
#    nothing; run by root it keeps the catalogue's owner, group and mode;
#  - an administrator's frozen catalogue, and a statoverride on it, are kept;
#  - an upgrade from the repository keeps the catalogue, the group and the
#    folder; a removal keeps the catalogue and leaves /opt; an install over a
#    catalogue already in /var/opt/ravlen keeps both; a purge deletes the
#    catalogue and says what it kept; an install after the purge starts from
#    the sample;
#  - the team server's question: a preseeded unattended install writes
#    coil.server and asks nothing, one over an administrator's own
#    coil.server keeps it, dpkg-reconfigure changes it, a password is
#    refused at configure time, a hand edit survives an upgrade, and a purge
#    removes the file and the answers.
#   tst_package_root.sh <cpack> <cmake> <build folder> <test plugin folder> <source folder>
cpack="$1"
cmake="$2"
build="$3"
plugins="$4"
source="$5"
. "$(dirname "$0")/lib.sh"

say() { echo "$(date +%T) $*"; }

need_tools mmdebstrap dpkg-deb unshare chroot md5sum gpg apt-ftparchive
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
# the system log's daemon in the root, stopped at the end
stop_syslog() {
    if [ -s "$root/run/rsyslogd.pid" ]; then
        kill "$(cat "$root/run/rsyslogd.pid")" 2>/dev/null
        sleep 1
    fi
}
trap 'stop_syslog; GNUPGHOME="$work/gnupg" gpgconf --kill gpg-agent 2>/dev/null
      GNUPGHOME="$work/other" gpgconf --kill gpg-agent 2>/dev/null
      umount "$root/proc" 2>/dev/null; rm -rf --one-file-system "$work"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$work/packages") >"$work/cpack.log" 2>&1 || fail "cpack DEB: $(cat "$work/cpack.log")"
set -- "$work"/packages/ravlen_1.0-1_*.deb
[ -f "$1" ] || fail "no package: $(ls "$work/packages")"
deb="$1"
(cd "$build" && "$cpack" -G TGZ -B "$work/packages") >"$work/cpack.log" 2>&1 || fail "cpack TGZ: $(cat "$work/cpack.log")"
set -- "$work"/packages/ravlen-1.0-Linux-*.tar.gz
[ -f "$1" ] || fail "no archive: $(ls "$work/packages")"
archive="$1"
# the next versions, for upgrades: the same files and scripts
mkdir "$work/next"
dpkg-deb -R "$deb" "$work/next/tree"
for version in 1.0-2 1.0-3; do
    sed -i "s/^Version: .*/Version: $version/" "$work/next/tree/DEBIAN/control"
    dpkg-deb -b --root-owner-group "$work/next/tree" "$work/next/ravlen_$version.deb" >/dev/null ||
        fail "no package $version"
done
# The first release, 1.0: these files with its own scripts, which put every
# user in the group and made the folder setgid only (2775).
dpkg-deb -R "$deb" "$work/first"
rm -f "$work/first/DEBIAN/config" "$work/first/DEBIAN/templates" "$work/first/DEBIAN/prerm"
cp "$(dirname "$0")/release-1.0/preinst" "$(dirname "$0")/release-1.0/postinst" \
    "$(dirname "$0")/release-1.0/postrm" "$work/first/DEBIAN/"
sed -i 's/^Version: .*/Version: 1.0/; s/, debconf [^,]*, ucf//' "$work/first/DEBIAN/control"
dpkg-deb -b --root-owner-group "$work/first" "$work/next/ravlen_1.0.deb" >/dev/null || fail "no package 1.0"

# The administrator's signing key, and the repository with 1.0-1.
export GNUPGHOME="$work/gnupg"
mkdir -m 0700 "$GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-gen-key 'Plant apt <apt@plant.example>' ed25519 sign never 2>"$work/gpg.log" ||
    fail "no signing key: $(cat "$work/gpg.log")"
repository() {
    sh "$source/packaging/apt-repository.sh" --key apt@plant.example "$work/repo" "$@" >"$work/repo.log" 2>&1 ||
        fail "apt-repository.sh: $(cat "$work/repo.log")"
}
repository "$deb"
gpg --batch --quiet --export-secret-keys apt@plant.example >"$work/secret.key"

say "making a Debian 12 root"
# RAVLEN_TEST_ROOT_TARBALL names a tarball of the root as mmdebstrap makes it,
# made there when it is missing, for trying this test again and again
if [ -n "${RAVLEN_TEST_ROOT_TARBALL:-}" ] && [ -s "$RAVLEN_TEST_ROOT_TARBALL" ]; then
    mkdir "$root" && tar -C "$root" -xf "$RAVLEN_TEST_ROOT_TARBALL" || fail "cannot unpack $RAVLEN_TEST_ROOT_TARBALL"
else
    mmdebstrap --variant=apt --include=passwd,sqlite3,fonts-wqy-microhei,rsyslog,apt-listchanges \
        --skip=cleanup/apt/lists bookworm "$root" >"$work/mmdebstrap.log" 2>&1 ||
        fail "mmdebstrap: $(tail -20 "$work/mmdebstrap.log")"
    if [ -n "${RAVLEN_TEST_ROOT_TARBALL:-}" ]; then
        tar -C "$root" -cf "$RAVLEN_TEST_ROOT_TARBALL" . || fail "cannot keep the root in $RAVLEN_TEST_ROOT_TARBALL"
    fi
fi
mount -t proc proc "$root/proc" || fail "cannot mount /proc in the root"
[ -s "$root/etc/resolv.conf" ] || cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$work/next/ravlen_1.0.deb" "$root/tmp/"
cp -r "$plugins" "$root/tmp/ravlen-test-plugins"
chmod -R a+rX "$root/tmp/ravlen-test-plugins"

in_root() { chroot "$root" "$@"; }
# apt_get LOG ARGUMENT...: apt-get in the root, unattended, its output in LOG
apt_get() {
    log=$1
    shift
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get -y "$@" </dev/null >"$log" 2>&1 ||
        fail "apt-get $*: $(tail -30 "$log")"
}
# apt_fails LOG ARGUMENT...: the same, which must fail
apt_fails() {
    log=$1
    shift
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get -y "$@" </dev/null >"$log" 2>&1 &&
        fail "apt-get $* worked: $(tail -30 "$log")"
    return 0
}
version() { in_root dpkg-query -W -f '${Version}' ravlen 2>/dev/null; }
folder_mode() { in_root stat -c '%U:%G %a' /var/opt/ravlen; }
# the lines the program wrote to the system log since the mark
mark_syslog() { wc -l <"$root/var/log/syslog" >"$work/syslog.mark"; }
syslog_since() { tail -n +"$(($(cat "$work/syslog.mark") + 1))" "$root/var/log/syslog" | grep ' ravlen\[[0-9]*\]: '; }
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
    ravlen_run "$@"
    [ "$status" -eq 0 ] || fail "ravlen as $1 ended with $status: $(tail -5 "$work/ravlen.log")"
}
# ravlen_run USER LOG [DIAMETER [PROGRAM]]: the same, its exit status in
# $status; PROGRAM instead of ravlen from the PATH
ravlen_run() {
    as_user "$1" QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=/tmp/ravlen-test-plugins \
        QT_QPA_GENERIC_PLUGINS=ravlenautoanswer RAVLEN_TEST_DIAMETER="${3:-}" timeout 60 "${4:-ravlen}" \
        >/dev/null 2>"$work/ravlen.log"
    status=$?
    grep -E '^(box|window|calculate) ' "$work/ravlen.log" >"$2"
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

# The system log of the root, where the program's faults go.
in_root rsyslogd >"$work/rsyslogd.log" 2>&1 || fail "rsyslogd: $(cat "$work/rsyslogd.log")"
tries=0
until [ -S "$root/dev/log" ] && [ -s "$root/run/rsyslogd.pid" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || fail "rsyslogd made no /dev/log: $(cat "$work/rsyslogd.log")"
    sleep 0.1
done
in_root logger -t ravlen-test started
tries=0
until grep -q 'ravlen-test: started' "$root/var/log/syslog" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || fail "the system log in the root does not work"
    sleep 0.1
done

# The TGZ's program on the bare root, with the packages its README names;
# the catalogue unpacked beside it is root's, so erin is told at start-up
# that she may only read it.
folder=$(basename "$archive" .tar.gz)
tar -xzf "$archive" -C "$root/opt"
packages=$(sed -n 's/^ *apt-get install //p' "$root/opt/$folder/README.txt")
say "installing what the TGZ's README names"
apt_get "$work/tgz.log" install --no-install-recommends $packages
in_root useradd --create-home --shell /bin/bash erin || fail "no user erin"
ravlen_run erin "$work/said" "" "/opt/$folder/ravlen"
cat >"$work/expected" <<SAID
box information Tolvane软件 数据库文件【/opt/$folder/coil.mdb】对当前用户只读，无法保存修改。\\n请管理员为您开通该文件的写入权限 (见 man ravlen)
$window
SAID
[ "$status" -eq 0 ] && diff "$work/expected" "$work/said" >&2 ||
    fail "the TGZ's program with its README's packages: $status $(cat "$work/said") $(tail -5 "$work/ravlen.log")"
rm -r "$root/opt/$folder"

# The first release, 1.0, then this one over it: the folder becomes sticky,
# the members 1.0 made stay and are named, and the NEWS entry is shown.
say "installing 1.0"
apt_get "$work/first.log" install /tmp/ravlen_1.0.deb
[ "$(folder_mode)" = "root:ravlen 2775" ] || fail "1.0's folder: $(folder_mode)"
[ "$(in_root getent group ravlen | cut -d: -f4)" = erin ] || fail "1.0 did not put erin in the group"
in_root apt-listchanges --which=news --frontend=text /tmp/"$(basename "$deb")" </dev/null >"$work/news" 2>&1 ||
    fail "apt-listchanges: $(cat "$work/news")"
grep -q 'sticky now (mode 3775' "$work/news" && grep -q 'sudo deluser NAME ravlen' "$work/news" ||
    fail "apt-listchanges does not show the NEWS entry: $(cat "$work/news")"
say "upgrading 1.0 to this version"
apt_get "$work/upgrade-first.log" install /tmp/"$(basename "$deb")"
[ "$(version)" = 1.0-1 ] || fail "not upgraded from 1.0: $(tail "$work/upgrade-first.log")"
[ "$(folder_mode)" = "root:ravlen 3775" ] || fail "after the upgrade from 1.0: $(folder_mode)"
[ "$(in_root dpkg-statoverride --list /var/opt/ravlen)" = "root ravlen 3775 /var/opt/ravlen" ] ||
    fail "the folder's override: $(in_root dpkg-statoverride --list /var/opt/ravlen)"
[ "$(in_root getent group ravlen | cut -d: -f4)" = erin ] || fail "the upgrade changed the group"
grep -q '^ravlen: 1.0 put every user in the group ravlen; they stay members: erin$' "$work/upgrade-first.log" ||
    fail "the upgrade did not name the members: $(cat "$work/upgrade-first.log")"
# a downgrade to 1.0 is refused, and this version stays as it was
apt_fails "$work/downgrade.log" install --allow-downgrades /tmp/ravlen_1.0.deb
grep -q 'ravlen: a downgrade to 1.0 is not supported' "$work/downgrade.log" ||
    fail "the downgrade was not refused with a reason: $(cat "$work/downgrade.log")"
[ "$(version)" = 1.0-1 ] && [ "$(in_root dpkg-query -W -f '${Status}' ravlen)" = "install ok installed" ] ||
    fail "after the refused downgrade: $(in_root dpkg-query -W -f '${Version} ${Status}' ravlen)"
# an override an administrator set on 1.0's folder is kept
apt_get "$work/purge-first.log" purge ravlen
apt_get "$work/first.log" install /tmp/ravlen_1.0.deb
in_root dpkg-statoverride --remove /var/opt/ravlen
in_root dpkg-statoverride --update --add root ravlen 2770 /var/opt/ravlen
apt_get "$work/upgrade-first.log" install /tmp/"$(basename "$deb")"
[ "$(in_root dpkg-statoverride --list /var/opt/ravlen)" = "root ravlen 2770 /var/opt/ravlen" ] ||
    fail "the administrator's override: $(in_root dpkg-statoverride --list /var/opt/ravlen)"
[ "$(folder_mode)" = "root:ravlen 2770" ] || fail "the administrator's folder: $(folder_mode)"
apt_get "$work/purge-first.log" purge ravlen
in_root deluser --quiet erin ravlen || fail "cannot take erin out of ravlen"
rm -rf "$root/var/opt/ravlen" "$root/etc/opt/ravlen"

# The workstation takes the plant's repository: its key, and a source
# signed by it.
mkdir -p "$root/srv" "$root/etc/apt/keyrings"
cp -r "$work/repo" "$root/srv/ravlen"
cp "$work/repo/ravlen-archive-keyring.gpg" "$root/etc/apt/keyrings/ravlen.gpg"
echo 'deb [signed-by=/etc/apt/keyrings/ravlen.gpg] file:/srv/ravlen bookworm main' >"$root/etc/apt/sources.list.d/ravlen.list"
apt_get "$work/update.log" update
grep -q 'NO_PUBKEY\|not signed\|is not signed' "$work/update.log" && fail "the repository's signature: $(cat "$work/update.log")"
# a repository signed with another key is refused
mkdir -m 0700 "$work/other"
GNUPGHOME="$work/other" gpg --batch --quiet --passphrase '' --quick-gen-key 'Other <other@example.org>' ed25519 sign never 2>/dev/null
cp "$root/etc/apt/keyrings/ravlen.gpg" "$work/ravlen.gpg"
GNUPGHOME="$work/other" gpg --batch --quiet --export other@example.org >"$root/etc/apt/keyrings/ravlen.gpg"
apt_fails "$work/update-other.log" update --error-on=any
grep -q 'NO_PUBKEY' "$work/update-other.log" || fail "another key's repository: $(cat "$work/update-other.log")"
cp "$work/ravlen.gpg" "$root/etc/apt/keyrings/ravlen.gpg"
apt_get "$work/update.log" update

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

say "installing the package from the repository"
apt_get "$work/install.log" install ravlen
[ "$(version)" = 1.0-1 ] || fail "not installed from the repository: $(tail "$work/install.log")"
grep -qx 'ravlen: /opt/ravlen/coil.mdb is now /var/opt/ravlen/coil.mdb, where /opt/ravlen/coil.mdb points.' \
    "$work/install.log" || fail "the install did not say where the catalogue went: $(cat "$work/install.log")"
grep -q '^ravlen: removed what an install with cmake left in /opt/ravlen/share' "$work/install.log" ||
    fail "the install did not say what it removed of the cmake install: $(cat "$work/install.log")"
# nothing of the cmake install stays in /opt but the package's own files
in_root dpkg -L ravlen >"$work/owned"
find "$root/opt" -mindepth 1 | sed "s|^$root||" >"$work/in-opt"
while read -r file; do
    grep -qxF "$file" "$work/owned" || fail "$file is left in /opt from the cmake install"
done <"$work/in-opt"
[ "$(readlink "$root/opt/ravlen/coil.mdb")" = /var/opt/ravlen/coil.mdb ] || fail "/opt/ravlen/coil.mdb is no link"
[ "$(folder_mode)" = "root:ravlen 3775" ] || fail "catalogue folder: $(folder_mode)"
[ "$(in_root stat -c '%U:%G %a' /var/opt/ravlen/coil.mdb /var/opt/ravlen/coil.mdb-journal)" = "root:ravlen 664
root:ravlen 664" ] || fail "catalogue and journal: $(ls -l "$root/var/opt/ravlen")"
# without a preseed, no server: the catalogue file
[ ! -e "$root/etc/opt/ravlen/coil.server" ] || fail "coil.server without a preseed: $(cat "$root/etc/opt/ravlen/coil.server")"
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
as_user dave ravlen --version >"$work/version" 2>&1 || fail "ravlen --version: $(cat "$work/version")"
printf '%s\n' "Ravlen 1.0" "线盘目录：数据库文件 /var/opt/ravlen/coil.mdb" | diff - "$work/version" >&2 ||
    fail "ravlen --version on the file catalogue"

# carol, outside the group: told once, at start-up, what to do; the reels
# are shown, a calculation works in memory, and the catalogue stays as it was.
before=$(sum /var/opt/ravlen/coil.mdb)
ravlen_as carol "$work/said" 40
cat >"$work/expected" <<SAID
box information Tolvane软件 数据库文件【/var/opt/ravlen/coil.mdb】对当前用户只读，无法保存修改。\\n请管理员把您加入用户组 ravlen，然后您重新登录即可 (sudo adduser carol ravlen)
$window
calculate 40
SAID
diff "$work/expected" "$work/said" >&2 || fail "carol outside the group"
[ "$(sum /var/opt/ravlen/coil.mdb)" = "$before" ] || fail "the calculation in memory changed the catalogue"

# dave's write is killed: carol, outside the group, cannot start the program
# until a member has, and is told why; the system log keeps it.
crash_in_write dave /var/opt/ravlen/coil.mdb
mark_syslog
ravlen_run carol "$work/said"
[ "$status" -eq 1 ] || fail "carol after dave's killed write ended with $status: $(cat "$work/said")"
cat >"$work/expected" <<SAID
box information Tolvane软件 数据库打开失败！\\n数据库文件【/var/opt/ravlen/coil.mdb】中有一次未完成的写入（写入时程序被中断），在它完成之前无法读取线盘目录。\\n请用户组 ravlen 的成员启动本程序，以完成这次写入，然后您再启动本程序即可
SAID
diff "$work/expected" "$work/said" >&2 || fail "carol after dave's killed write"
sleep 1
syslog_since >"$work/logged"
grep -q '启动失败：数据库打开失败！ / 数据库文件【/var/opt/ravlen/coil.mdb】中有一次未完成的写入.*\[用户 carol；线盘目录 数据库文件 /var/opt/ravlen/coil.mdb\]$' \
    "$work/logged" || fail "the refused start-up is not in the system log: $(cat "$work/logged") $(tail -5 "$root/var/log/syslog")"
ravlen_as dave "$work/said"
played_back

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
as_user dave mv /var/opt/ravlen/coil.mdb /var/opt/ravlen/moved.mdb 2>/dev/null && fail "dave moved the catalogue away"
ravlen_as dave "$work/said"
[ "$(cat "$work/said")" = "$window" ] || fail "dave after carol's killed write: $(cat "$work/said")"
played_back
[ "$(sql 'select FItemID, FCS, FQS, FQtyBS, FQtyQR from t_ravlen order by FItemID' | md5sum)" = "$figures" ] ||
    fail "the figures carol stored changed"

# Another program holds the catalogue for 10 s: dave's calculation is undone
# with the Chinese notice, the system log keeps it, and the next one works.
mark_syslog
printf '%s\n' "BEGIN IMMEDIATE;" ".shell sleep 10" "ROLLBACK;" | in_root sqlite3 /var/opt/ravlen/coil.mdb &
holder=$!
sleep 1
ravlen_as dave "$work/said" 40
cat >"$work/expected" <<SAID
$window
calculate 40
box information Tolvane软件 其他用户正在修改线盘，请稍后再试。\\n数据库文件【/var/opt/ravlen/coil.mdb】正被其他程序使用，等待 1.5 秒后仍未释放
SAID
diff "$work/expected" "$work/said" >&2 || fail "dave while another program held the catalogue"
wait "$holder"
syslog_since >"$work/logged"
grep -q '操作已撤销：其他用户正在修改线盘，请稍后再试。 / 数据库文件【/var/opt/ravlen/coil.mdb】正被其他程序使用.*\[用户 dave；' "$work/logged" ||
    fail "the undone action is not in the system log: $(cat "$work/logged")"
[ "$(sql 'select FItemID, FCS, FQS, FQtyBS, FQtyQR from t_ravlen order by FItemID' | md5sum)" = "$figures" ] ||
    fail "the undone calculation changed the figures"
ravlen_as dave "$work/said" 40
printf '%s\n' "$window" "calculate 40" | diff - "$work/said" >&2 || fail "dave after the other program let go"

# The upgrade from the repository keeps the catalogue, the group and the
# folder.
catalogue=$(sum /var/opt/ravlen/coil.mdb)
override=$(in_root dpkg-statoverride --list /var/opt/ravlen)
members=$(in_root getent group ravlen | cut -d: -f4)
repository "$work/next/ravlen_1.0-2.deb"
rm -r "$root/srv/ravlen"
cp -r "$work/repo" "$root/srv/ravlen"
say "upgrading from the repository"
apt_get "$work/update.log" update
apt_get "$work/upgrade.log" upgrade
[ "$(version)" = 1.0-2 ] ||
    fail "not upgraded: $(cat "$work/upgrade.log") $(cat "$work/update.log") $(in_root apt-cache policy ravlen) $(cat "$work/repo.log")"
[ "$(sum /var/opt/ravlen/coil.mdb)" = "$catalogue" ] || fail "the upgrade changed the catalogue"
[ "$(in_root dpkg-statoverride --list /var/opt/ravlen)" = "$override" ] || fail "the upgrade changed the folder's override"
[ "$(folder_mode)" = "root:ravlen 3775" ] || fail "the upgrade changed the folder"
[ "$(in_root getent group ravlen | cut -d: -f4)" = "$members" ] || fail "the upgrade changed the group"
[ "$members" = dave,carol ] || [ "$members" = carol,dave ] || fail "members of ravlen: $members"

# mkcatalogue on the shared catalogue: a member is refused before anything
# is made; root replaces it keeping its owner, group and mode, and the
# members write to the new one.
as_user dave /opt/ravlen/mkcatalogue /var/opt/ravlen/coil.mdb /opt/ravlen/sql/schema.sql \
    /opt/ravlen/sql/sample_reels.sql >"$work/mk.log" 2>&1 && fail "mkcatalogue as a member replaced the catalogue"
grep -q 'belongs to root, and its folder /var/opt/ravlen is sticky: only root may replace or delete it; run mkcatalogue as root' \
    "$work/mk.log" || fail "mkcatalogue as a member: $(cat "$work/mk.log")"
[ "$(ls -A "$root/var/opt/ravlen" | sort | tr '\n' ' ')" = "coil.mdb coil.mdb-journal " ] ||
    fail "mkcatalogue as a member left: $(ls -A "$root/var/opt/ravlen")"
[ "$(sum /var/opt/ravlen/coil.mdb)" = "$catalogue" ] || fail "the refused mkcatalogue changed the catalogue"
in_root /opt/ravlen/mkcatalogue /var/opt/ravlen/coil.mdb /opt/ravlen/sql/schema.sql /opt/ravlen/sql/sample_reels.sql \
    /opt/ravlen/sql/sample_cables.sql >"$work/mk.log" 2>&1 || fail "mkcatalogue as root: $(cat "$work/mk.log")"
[ "$(in_root stat -c '%U:%G %a' /var/opt/ravlen/coil.mdb)" = "root:ravlen 664" ] ||
    fail "mkcatalogue as root: $(ls -l "$root/var/opt/ravlen")"
cmp -s "$build/data/coil.mdb.sample" "$root/var/opt/ravlen/coil.mdb" || fail "mkcatalogue as root made no new catalogue"
[ "$(sum /var/opt/ravlen/coil.mdb.bak)" = "$catalogue" ] || fail "the replaced catalogue was not kept as coil.mdb.bak"
ravlen_as dave "$work/said" 40
printf '%s\n' "$window" "calculate 40" | diff - "$work/said" >&2 || fail "dave on the catalogue root made"
# the administrator puts the catalogue back, as the README says
rm -f "$root/var/opt/ravlen/coil.mdb-journal"
in_root install -m 664 -g ravlen /var/opt/ravlen/coil.mdb.bak /var/opt/ravlen/coil.mdb
rm "$root/var/opt/ravlen/coil.mdb.bak" "$root/var/opt/ravlen/coil.mdb.bak-journal" 2>/dev/null || true
catalogue=$(sum /var/opt/ravlen/coil.mdb)

# A catalogue the administrator froze in root's group stays frozen at a
# reinstall; a statoverride on it is applied.
in_root chown root:root /var/opt/ravlen/coil.mdb
in_root chmod 0644 /var/opt/ravlen/coil.mdb
apt_get "$work/reinstall.log" install --reinstall ravlen
[ "$(in_root stat -c '%U:%G %a' /var/opt/ravlen/coil.mdb)" = "root:root 644" ] ||
    fail "the reinstall changed the frozen catalogue: $(ls -l "$root/var/opt/ravlen")"
in_root dpkg-statoverride --add root ravlen 0660 /var/opt/ravlen/coil.mdb
apt_get "$work/reinstall.log" install --reinstall ravlen
[ "$(in_root stat -c '%U:%G %a' /var/opt/ravlen/coil.mdb)" = "root:ravlen 660" ] ||
    fail "the catalogue's statoverride was not applied: $(ls -l "$root/var/opt/ravlen")"
in_root dpkg-statoverride --remove /var/opt/ravlen/coil.mdb
in_root chmod 0664 /var/opt/ravlen/coil.mdb

# A removal keeps the catalogue and leaves /opt as the system made it.
say "removing"
apt_get "$work/remove.log" remove ravlen
[ -d "$root/opt" ] && [ ! -e "$root/opt/ravlen" ] || fail "after the removal: $(ls -la "$root/opt")"
[ ! -e "$root/usr/bin/ravlen" ] && [ ! -L "$root/usr/bin/ravlen" ] || fail "/usr/bin/ravlen is still there"
[ "$(sum /var/opt/ravlen/coil.mdb)" = "$catalogue" ] || fail "the removal changed the catalogue"

# Installed again over a catalogue and a coil.server in /opt/ravlen (a
# second cmake install): the shared catalogue stays, the other is kept
# beside it, and the server settings go where the link points, where they
# are the administrator's answer and stay as they are.
mkdir -p "$root/opt/ravlen"
cp "$build/data/coil.mdb.sample" "$root/opt/ravlen/coil.mdb"
printf 'host=db.plant dbname=ravlen user=ravlen\n' >"$root/opt/ravlen/coil.server"
say "installing again"
apt_get "$work/reinstall.log" install ravlen
grep -qx 'ravlen: /var/opt/ravlen/coil.mdb was already there and stays as it is; /opt/ravlen/coil.mdb is kept as /var/opt/ravlen/coil-from-opt.mdb.' \
    "$work/reinstall.log" || fail "the install did not say where each catalogue went: $(cat "$work/reinstall.log")"
grep -qx 'ravlen: /opt/ravlen/coil.server is now /etc/opt/ravlen/coil.server, where /opt/ravlen/coil.server points.' \
    "$work/reinstall.log" || fail "the install did not say where coil.server went: $(cat "$work/reinstall.log")"
[ "$(sum /var/opt/ravlen/coil.mdb)" = "$catalogue" ] || fail "the install replaced the shared catalogue"
cmp -s "$build/data/coil.mdb.sample" "$root/var/opt/ravlen/coil-from-opt.mdb" || fail "the catalogue from /opt/ravlen was not kept"
[ "$(cat "$root/etc/opt/ravlen/coil.server")" = 'host=db.plant dbname=ravlen user=ravlen' ] || fail "coil.server was not kept"
[ "$(readlink "$root/opt/ravlen/coil.server")" = /etc/opt/ravlen/coil.server ] || fail "/opt/ravlen/coil.server is no link"
[ "$(in_root debconf-show ravlen | sed -n 's/^[* ] ravlen\/server: //p')" = 'host=db.plant dbname=ravlen user=ravlen' ] ||
    fail "the answer is not the file's: $(in_root debconf-show ravlen)"

# The purge deletes the catalogue and its journal, the server settings and
# the answers, and keeps, with a word, what is no part of the package.
say "purging"
apt_get "$work/purge.log" purge ravlen
[ ! -e "$root/var/opt/ravlen/coil.mdb" ] && [ ! -e "$root/var/opt/ravlen/coil.mdb-journal" ] ||
    fail "the purge kept the catalogue: $(ls -la "$root/var/opt/ravlen")"
[ "$(ls -A "$root/var/opt/ravlen")" = coil-from-opt.mdb ] || fail "after the purge: $(ls -A "$root/var/opt/ravlen")"
[ ! -e "$root/etc/opt/ravlen" ] || fail "after the purge: $(ls -A "$root/etc/opt/ravlen")"
grep -q '^ravlen: /var/opt/ravlen still holds files that are no part of the package; it is kept:' "$work/purge.log" ||
    fail "the purge did not say what it kept: $(cat "$work/purge.log")"
[ -z "$(in_root debconf-show ravlen 2>/dev/null)" ] || fail "the purge kept the answers: $(in_root debconf-show ravlen)"
for folder in /opt /etc/opt /var/opt; do
    [ -d "$root$folder" ] || fail "the purge deleted $folder"
done
in_root getent group ravlen >/dev/null || fail "the purge deleted the group"
in_root dpkg-statoverride --list /var/opt/ravlen >/dev/null && fail "the purge kept the folder's override"

# installed after the purge: the sample again, the folder as at first
rm -r "$root/var/opt/ravlen"
say "installing after the purge"
apt_get "$work/fresh.log" install ravlen
cmp -s "$build/data/coil.mdb.sample" "$root/var/opt/ravlen/coil.mdb" || fail "no sample catalogue after the purge"
[ "$(in_root stat -c '%U:%G %a' /var/opt/ravlen /var/opt/ravlen/coil.mdb)" = "root:ravlen 3775
root:ravlen 664" ] || fail "after the purge: $(ls -la "$root/var/opt/ravlen")"
ravlen_as carol "$work/said" 40
printf '%s\n' "$window" "calculate 40" | diff - "$work/said" >&2 || fail "carol after the purge"
apt_get "$work/purge.log" purge ravlen

# The team server preseeded: an unattended install over an administrator's
# own coil.server keeps it as it is (and takes it as the answer) ...
server='host=/run/ravlen-team dbname=ravlen'
mkdir -p "$root/etc/opt/ravlen"
printf '# the plant'"'"'s server\nhost=/run/ravlen-own dbname=ravlen\n' >"$root/etc/opt/ravlen/coil.server"
cp "$root/etc/opt/ravlen/coil.server" "$work/own.server"
echo "ravlen ravlen/server string $server" | in_root debconf-set-selections
apt_get "$work/own.log" install ravlen
cmp -s "$work/own.server" "$root/etc/opt/ravlen/coil.server" || fail "the install changed the administrator's coil.server"
ls "$root/etc/opt/ravlen" | grep -q 'dpkg\|ucf' && fail "files beside coil.server: $(ls "$root/etc/opt/ravlen")"
apt_get "$work/purge.log" purge ravlen
# ... and one without it writes the answer, asking nothing, even where the
# administrator could be asked (a terminal's frontend, the question's priority)
echo "ravlen ravlen/server string $server" | in_root debconf-set-selections
DEBIAN_FRONTEND=teletype DEBIAN_PRIORITY=medium chroot "$root" apt-get -y install ravlen </dev/null >"$work/preseeded.log" 2>&1 ||
    fail "the preseeded install: $(tail -30 "$work/preseeded.log")"
grep -q 'connection string' "$work/preseeded.log" && fail "the preseeded install asked: $(cat "$work/preseeded.log")"
[ "$(grep -v '^#' "$root/etc/opt/ravlen/coil.server")" = "$server" ] ||
    fail "coil.server after the preseeded install: $(cat "$root/etc/opt/ravlen/coil.server")"
[ "$(in_root stat -c '%U:%G %a' /etc/opt/ravlen/coil.server)" = "root:root 644" ] ||
    fail "coil.server: $(ls -l "$root/etc/opt/ravlen")"
as_user carol ravlen --version >"$work/version" 2>&1 || fail "ravlen --version: $(cat "$work/version")"
printf '%s\n' "Ravlen 1.0" "线盘目录：数据库服务器 $server（/etc/opt/ravlen/coil.server）" | diff - "$work/version" >&2 ||
    fail "ravlen --version on the team server"
# the server is not there: the start-up is refused with libpq's words, and
# the system log has them
mark_syslog
ravlen_run carol "$work/said"
[ "$status" -eq 1 ] && grep -q '^box information Tolvane软件 数据库打开失败！\\n.*/run/ravlen-team' "$work/said" ||
    fail "carol on a server that is not there: $status $(cat "$work/said")"
sleep 1
syslog_since >"$work/logged"
grep -q "启动失败：数据库打开失败！ / .*/run/ravlen-team.*\[用户 carol；线盘目录 数据库服务器 $server（/etc/opt/ravlen/coil.server）\]" \
    "$work/logged" || fail "the refused start-up on the server is not in the system log: $(cat "$work/logged")"

# dpkg-reconfigure asks, at a terminal, and changes it
changed='host=/run/ravlen-changed dbname=ravlen'
echo "$changed" | DEBIAN_FRONTEND=teletype chroot "$root" dpkg-reconfigure ravlen >"$work/reconfigure.log" 2>&1 ||
    fail "dpkg-reconfigure: $(cat "$work/reconfigure.log")"
grep -q 'connection string' "$work/reconfigure.log" || fail "dpkg-reconfigure did not ask: $(cat "$work/reconfigure.log")"
[ "$(grep -v '^#' "$root/etc/opt/ravlen/coil.server")" = "$changed" ] ||
    fail "coil.server after dpkg-reconfigure: $(cat "$work/reconfigure.log") $(cat "$root/etc/opt/ravlen/coil.server")"
# a password is refused at configure time, and coil.server stays as it was
cp "$root/etc/opt/ravlen/coil.server" "$work/before.server"
echo "ravlen ravlen/server string $changed password=secret" | in_root debconf-set-selections
DEBIAN_FRONTEND=noninteractive chroot "$root" dpkg-reconfigure ravlen </dev/null >"$work/refused.log" 2>&1 &&
    fail "a password was taken: $(cat "$work/refused.log")"
grep -q '连接字符串中不得写入密码' "$work/refused.log" || fail "the password was refused without the reason: $(cat "$work/refused.log")"
grep -q secret "$work/refused.log" && fail "the refusal shows the password: $(cat "$work/refused.log")"
cmp -s "$work/before.server" "$root/etc/opt/ravlen/coil.server" || fail "the refused answer changed coil.server"
echo "ravlen ravlen/server string $changed" | in_root debconf-set-selections
DEBIAN_FRONTEND=noninteractive chroot "$root" dpkg-reconfigure ravlen </dev/null >"$work/configure.log" 2>&1 ||
    fail "dpkg-reconfigure with the answer given again: $(cat "$work/configure.log")"
cmp -s "$work/before.server" "$root/etc/opt/ravlen/coil.server" || fail "the same answer changed coil.server"

# A hand edit survives an upgrade from the repository: the administrator's
# text stays, and becomes the answer.
printf '# the plant'"'"'s server, by hand\nhost=/run/ravlen-hand dbname=ravlen\n' >"$root/etc/opt/ravlen/coil.server"
cp "$root/etc/opt/ravlen/coil.server" "$work/hand.server"
repository "$work/next/ravlen_1.0-3.deb"
rm -r "$root/srv/ravlen"
cp -r "$work/repo" "$root/srv/ravlen"
apt_get "$work/update.log" update
apt_get "$work/upgrade.log" upgrade
[ "$(version)" = 1.0-3 ] || fail "not upgraded to 1.0-3: $(cat "$work/upgrade.log")"
cmp -s "$work/hand.server" "$root/etc/opt/ravlen/coil.server" ||
    fail "the upgrade changed the hand-edited coil.server: $(cat "$root/etc/opt/ravlen/coil.server")"
ls "$root/etc/opt/ravlen" | grep -q 'dpkg\|ucf' && fail "files beside coil.server: $(ls "$root/etc/opt/ravlen")"
[ "$(in_root debconf-show ravlen | sed -n 's/^[* ] ravlen\/server: //p')" = 'host=/run/ravlen-hand dbname=ravlen' ] ||
    fail "the answer is not the hand edit's: $(in_root debconf-show ravlen)"

# the purge removes coil.server and the answers
apt_get "$work/purge.log" purge ravlen
[ ! -e "$root/etc/opt/ravlen" ] || fail "after the purge: $(ls -A "$root/etc/opt/ravlen")"
[ -z "$(in_root debconf-show ravlen 2>/dev/null)" ] || fail "the purge kept the answers: $(in_root debconf-show ravlen)"
grep -q secret "$root/var/log/syslog" && fail "a password reached the system log"

say "installed, used, upgraded, removed, installed again, preseeded and purged in a Debian 12 root"

#!/bin/sh
# Rebuilt bit for bit: the sources copied to another folder and built anew in
# a clean build folder of another name give the same DEB and TGZ, byte for
# byte, as this build does: no date, folder or owner of the machine reaches
# them (the files carry the date of the last commit), and the sample
# catalogue is the same. Where the packages differ, the test names the files
# in them that do (and diffoscope, where it is installed, what in them).
#   tst_reproducible.sh <cmake> <cpack> <source folder> <build folder>
cmake="$1"
cpack="$2"
source="$3"
build="$4"
. "$(dirname "$0")/lib.sh"

need_tools dpkg-deb tar cmp git
make_work_folder

# the packages of a build folder, into FOLDER
packages() {
    for generator in DEB TGZ; do
        (cd "$1" && "$cpack" -G "$generator" -B "$2") >"$work/cpack.log" 2>&1 ||
            fail "cpack $generator in $1: $(cat "$work/cpack.log")"
    done
    rm -rf "$2/_CPack_Packages"
}
# the setting a build folder was configured with
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

packages "$build" "$work/first"

# The same sources elsewhere, without git: the date comes from the
# environment there, as a packager building from a source archive gives it.
mkdir -p "$work/elsewhere/sources"
tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/elsewhere/sources" -xf - ||
    fail "cannot copy the sources"
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct) || fail "the sources are no git checkout"
export SOURCE_DATE_EPOCH
second="$work/elsewhere/another-build-folder"
"$cmake" -S "$work/elsewhere/sources" -B "$second" -DCMAKE_BUILD_TYPE="$(cached CMAKE_BUILD_TYPE)" \
    -DRAVLEN_DPKG_BUILDFLAGS="$(cached RAVLEN_DPKG_BUILDFLAGS)" -DRAVLEN_BUILD_TESTS=OFF -DRAVLEN_BUILD_BENCH=OFF \
    >"$work/configure.log" 2>&1 || fail "cmake: $(tail -20 "$work/configure.log")"
"$cmake" --build "$second" -j2 --target ravlen mkcatalogue catalogue >"$work/build.log" 2>&1 ||
    fail "build: $(tail -20 "$work/build.log")"
packages "$second" "$work/second"

# explain DIFFERENT-A DIFFERENT-B: the files in them that differ
explain() {
    mkdir -p "$work/a" "$work/b"
    case "$1" in
    *.deb)
        dpkg-deb -R "$1" "$work/a/tree" && dpkg-deb -R "$2" "$work/b/tree"
        dpkg-deb -c "$1" >"$work/a/list" && dpkg-deb -c "$2" >"$work/b/list"
        ;;
    *)
        mkdir -p "$work/a/tree" "$work/b/tree"
        tar -xzf "$1" -C "$work/a/tree" && tar -xzf "$2" -C "$work/b/tree"
        tar -tvzf "$1" >"$work/a/list" && tar -tvzf "$2" >"$work/b/list"
        ;;
    esac
    diff "$work/a/list" "$work/b/list"
    (cd "$work/a/tree" && find . -type f | sort) | while read -r file; do
        cmp -s "$work/a/tree/$file" "$work/b/tree/$file" || echo "differs: $file"
    done
    if command -v diffoscope >/dev/null 2>&1; then
        diffoscope --text - --max-report-size 40000 "$1" "$2" | head -80
    fi
    rm -rf "$work/a" "$work/b"
}

for package in "$work"/first/*.deb "$work"/first/*.tar.gz; do
    name=$(basename "$package")
    [ -f "$work/second/$name" ] || fail "the second build made no $name: $(ls "$work/second")"
    cmp -s "$package" "$work/second/$name" || fail "$name differs between the two builds:
$(explain "$package" "$work/second/$name" 2>&1)"
done
cmp -s "$build/data/coil.mdb.sample" "$second/data/coil.mdb.sample" || fail "the sample catalogues differ"
# every file of the DEB carries the date of the last commit
dpkg-deb --fsys-tarfile "$work"/first/*.deb | TZ=UTC tar -tv --full-time -f - | awk '{ print $4, $5 }' | sort -u >"$work/dates"
[ "$(cat "$work/dates")" = "$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')" ] ||
    fail "the DEB's files carry other dates than the last commit's: $(cat "$work/dates")"
echo "the same packages from two builds: $(cd "$work/first" && ls | tr '\n' ' ')"

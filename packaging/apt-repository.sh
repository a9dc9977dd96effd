#!/bin/sh
# Makes a signed apt repository of Ravlen's packages for a plant's own
# workstations, or adds packages to one made before:
#
#   packaging/apt-repository.sh --key KEY [--keyring FILE] [--suite SUITE] REPOSITORY PACKAGE.deb...
#
#   --key KEY        the administrator's signing key: its id, fingerprint or
#                    e-mail address, in the user's GnuPG (GNUPGHOME or ~/.gnupg)
#   --keyring FILE   take the secret key from FILE instead (as written by
#                    `gpg --export-secret-keys KEY`); nothing is added to the
#                    user's GnuPG
#   --suite SUITE    the suite the workstations name (default bookworm)
#
# REPOSITORY is a folder that a web server (or a shared folder, file:/...)
# offers to the workstations. The packages go to pool/main/, earlier ones
# stay; the indices (dists/SUITE/main/binary-ARCH/Packages), the Release file
# and its signatures (InRelease, Release.gpg) are made anew; the public key is
# written beside them as ravlen-archive-keyring.gpg, for each workstation's
# /etc/apt/keyrings. Needs apt-utils (apt-ftparchive) and gnupg.
set -eu

fail() {
    echo "apt-repository.sh: $*" >&2
    exit 1
}

key=""
keyring=""
suite=bookworm
while [ $# -gt 0 ]; do
    case "$1" in
    --key) [ $# -ge 2 ] || fail "--key needs the key's id"; key=$2; shift 2 ;;
    --keyring) [ $# -ge 2 ] || fail "--keyring needs a file"; keyring=$2; shift 2 ;;
    --suite) [ $# -ge 2 ] || fail "--suite needs a name"; suite=$2; shift 2 ;;
    --) shift; break ;;
    -*) fail "unknown option $1" ;;
    *) break ;;
    esac
done
[ -n "$key" ] || fail "usage: apt-repository.sh --key KEY [--keyring FILE] [--suite SUITE] REPOSITORY PACKAGE.deb..."
[ $# -ge 2 ] || fail "usage: apt-repository.sh --key KEY [--keyring FILE] [--suite SUITE] REPOSITORY PACKAGE.deb..."
for tool in apt-ftparchive gpg dpkg-deb; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (apt-get install apt-utils gnupg dpkg)"
done
repository=$1
shift

# a GnuPG home of its own for a key given as a file, gone at the end
if [ -n "$keyring" ]; then
    [ -r "$keyring" ] || fail "cannot read $keyring"
    GNUPGHOME=$(mktemp -d)
    export GNUPGHOME
    trap 'gpgconf --kill gpg-agent >/dev/null 2>&1 || true; rm -rf "$GNUPGHOME"' EXIT
    gpg --batch --quiet --import "$keyring" 2>/dev/null || fail "$keyring holds no key gpg can import"
fi
gpg --batch --list-secret-keys "$key" >/dev/null 2>&1 || fail "no secret key $key to sign with"

mkdir -p "$repository/pool/main"
for deb in "$@"; do
    package=$(dpkg-deb -f "$deb" Package) || fail "$deb is no Debian package"
    # under the name Debian gives it, whatever the file is called: the
    # indices take a package by its name's architecture
    version=$(dpkg-deb -f "$deb" Version)
    placed="$repository/pool/main/${package}_${version#*:}_$(dpkg-deb -f "$deb" Architecture).deb"
    if [ -e "$placed" ] && ! cmp -s "$deb" "$placed"; then
        # apt would refuse a package whose bytes changed under its name
        fail "$placed is there already with other contents: give the new package another version"
    fi
    cp "$deb" "$placed"
    echo "added $package $version ($(dpkg-deb -f "$deb" Architecture))"
done

cd "$repository"
rm -rf "dists/$suite"
architectures=""
for deb in pool/main/*.deb; do
    architecture=$(dpkg-deb -f "$deb" Architecture)
    case " $architectures " in *" $architecture "*) ;; *) architectures="$architectures $architecture" ;; esac
done
architectures=${architectures# }
for architecture in $architectures; do
    index="dists/$suite/main/binary-$architecture"
    mkdir -p "$index"
    apt-ftparchive --arch "$architecture" packages pool/main >"$index/Packages"
    gzip -9nc "$index/Packages" >"$index/Packages.gz"
done
release=$(mktemp)
apt-ftparchive \
    -o APT::FTPArchive::Release::Origin=Ravlen \
    -o APT::FTPArchive::Release::Label=Ravlen \
    -o APT::FTPArchive::Release::Suite="$suite" \
    -o APT::FTPArchive::Release::Codename="$suite" \
    -o APT::FTPArchive::Release::Architectures="$architectures" \
    -o APT::FTPArchive::Release::Components=main \
    -o APT::FTPArchive::Release::Description="Ravlen for the plant's workstations" \
    release "dists/$suite" >"$release"
mv "$release" "dists/$suite/Release"
chmod 0644 "dists/$suite/Release"
gpg --batch --yes --quiet --local-user "$key" --clearsign -o "dists/$suite/InRelease" "dists/$suite/Release"
gpg --batch --yes --quiet --local-user "$key" --armor --detach-sign -o "dists/$suite/Release.gpg" "dists/$suite/Release"
gpg --batch --yes --quiet --export "$key" >ravlen-archive-keyring.gpg
echo "signed $repository/dists/$suite with $key; the workstations' key: $repository/ravlen-archive-keyring.gpg"

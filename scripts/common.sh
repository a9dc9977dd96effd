# Shared by run.sh and test.sh: install what is missing, then build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${RAVLEN_BUILD_DIR:-$ROOT/build}"

# What every build needs, as Debian 12 packages (dpkg-dev for the hardening
# flags of dpkg-buildflags).
BUILD_PACKAGES=(g++ cmake make pkg-config dpkg-dev qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libpq-dev
    qt6-qpa-plugins fonts-noto-cjk fonts-wqy-microhei fonts-dejavu-core qt6-translations-l10n)

# Installs the Debian packages that are missing. As root it installs them;
# otherwise it names them and stops.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Install them as root (apt-get install ${missing[*]}) or run this command as root." >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # a fresh machine has no package lists yet
    if ! compgen -G "/var/lib/apt/lists/*_Packages*" > /dev/null; then
        apt-get update
    fi
    if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
        apt-get update
        apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# Makes a locale such as de_DE.UTF-8 when it is missing (as root); otherwise
# says how, and the tests that need it are skipped.
ensure_locale() {
    local name="$1"
    if LC_ALL="$name" locale -k decimal_point 2>/dev/null | grep -q '^decimal_point=","$'; then
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "The locale $name is missing; as root: localedef -i ${name%%.*} -f UTF-8 $name" >&2
        return 0
    fi
    localedef -i "${name%%.*}" -f UTF-8 "$name"
}

build() {
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$BUILD" -j2
}

# Shared by the install and package tests (POSIX sh).

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Skips the test (CTest's SKIP_RETURN_CODE) when a tool it needs is missing.
need_tools() {
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is missing; scripts/test.sh installs it as root"
            exit 77
        fi
    done
}

# A folder of its own for the test, removed at the end.
make_work_folder() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/ravlen-install.XXXXXX") || fail "no temporary folder"
    work=$(cd "$work" && pwd -P)
    trap 'rm -rf "$work"' EXIT
}

# start_ravlen FOLDER PROGRAM [ARGUMENT...]: starts the program, from FOLDER,
# offscreen, with the test plugin (RAVLEN_TEST_PLUGINS) that answers message
# boxes and closes the main window once it shows. Fails unless the main window
# showed with no message box before it and the program ended well. Qt's
# plugin search is logged into $work/plugins.log.
start_ravlen() {
    folder="$1"
    shift
    (cd "$folder" && QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$RAVLEN_TEST_PLUGINS" \
        QT_QPA_GENERIC_PLUGINS=ravlenautoanswer QT_DEBUG_PLUGINS=1 timeout 60 "$@") >/dev/null 2>"$work/plugins.log"
    status=$?
    said=$(grep -E '^(box|window) ' "$work/plugins.log")
    [ "$status" -eq 0 ] || fail "$* ended with $status: $(tail -5 "$work/plugins.log")"
    [ "$said" = "window 电缆Kelvoro: 电缆Kelvoro程序 - Tolvane软件 www.tolvane.example" ] ||
        fail "$* did not show its main window on its catalogue: $said"
}

# Fails when Qt looked for plugins in FOLDER (a folder users may write to)
# during the last start_ravlen.
expect_no_plugins_from() {
    grep -q 'checking directory path' "$work/plugins.log" || fail "Qt logged no plugin search"
    if grep -F "checking directory path \"$1" "$work/plugins.log"; then
        fail "Qt looked for plugins in the program's folder $1"
    fi
}

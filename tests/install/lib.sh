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
# showed with no message box before it and the program ended well.
start_ravlen() {
    folder="$1"
    shift
    (cd "$folder" && QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$RAVLEN_TEST_PLUGINS" \
        QT_QPA_GENERIC_PLUGINS=ravlenautoanswer timeout 60 "$@") >/dev/null 2>"$work/start.log"
    status=$?
    said=$(grep -E '^(box|window) ' "$work/start.log")
    [ "$status" -eq 0 ] || fail "$* ended with $status: $(tail -5 "$work/start.log")"
    [ "$said" = "$window_line" ] || fail "$* did not show its main window on its catalogue: $said"
}

# What the test plugin says when the main window shows: the application's
# name, which is also its window class, and the window's caption.
window_line="window example.tolvane.ravlen: 电缆Kelvoro程序 - Tolvane软件 www.tolvane.example"

# running PROGRAM: a process runs PROGRAM (a full path).
running() {
    for process in /proc/[0-9]*; do
        [ "$(readlink "$process/exe" 2>/dev/null)" = "$1" ] && return 0
    done
    return 1
}

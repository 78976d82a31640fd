# The checks the install and package tests share; sourced by both.
# check <description> <command>... runs the command and counts a failure with the description;
# need <tool>... ends the test at once when a tool is missing.

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
check() { # check <description> <command>...
    local what=$1
    shift
    "$@" || fail "$what"
}
need() { # need <tool>...
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)" >&2; exit 1; }
    done
}

#!/bin/bash
# The man pages render without a warning and describe every command and option the programs'
# own help lists, so a new option cannot be added to a program without its page.
#
#   man-pages.sh MAN_DIR CUFORM CUFORM_PRINT ORVEX_CENTRAL
set -u
man=$1 cuform=$2 cuform_print=$3 orvex_central=$4
status=0
problem() { echo "man-pages: $*"; status=1; }

for page in "$man"/*.1; do
    warnings=$(groff -man -Tascii -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || problem "$(basename "$page") renders with warnings: $warnings"
done

# The page's text with font changes dropped and "\-" read as "-".
plain() { sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' "$man/$1"; }

# Every option a help text lists is on the page.
options_on_page() { # page help-text
    local text
    text=$(plain "$1")
    for option in $(grep -Eo -- '(^|[^[:alnum:]-])--?[a-z][a-z-]*' <<< "$2" | sed 's/^[^-]*//' |
        sort -u); do
        grep -Eq -- "(^|[^a-z-])$option([^a-z-]|$)" <<< "$text" ||
            problem "$1 does not describe $option"
    done
}

cuform_help=$("$cuform" --help)
for command in $(sed -n '/^Commands:/,/^$/p' <<< "$cuform_help" | awk '/^  [a-z]/ { print $1 }'); do
    plain cuform.1 | grep -q "cuform $command" || problem "cuform.1 does not describe $command"
done
options_on_page cuform.1 "$cuform_help"
options_on_page cuform.1 "$("$cuform_print" --help)"
options_on_page orvex-central.1 "$("$orvex_central" --help)"
exit $status

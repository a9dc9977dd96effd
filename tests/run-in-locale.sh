#!/bin/sh
# Runs a test under the given locale, e.g. de_DE.UTF-8 with its decimal comma:
#   run-in-locale.sh <locale> <test executable> [arguments]
# Skips (exit 77) with a message when the machine cannot make that locale.
locale_name="$1"
shift
if ! LC_ALL="$locale_name" locale -k decimal_point 2>/dev/null | grep -q '^decimal_point=","$'; then
    echo "SKIP: the locale $locale_name is not installed here (generate it with: localedef -i ${locale_name%%.*} -f UTF-8 $locale_name)"
    exit 77
fi
LC_ALL="$locale_name" exec "$@"

#!/bin/sh
# Reads what a build's program is off the program itself, and checks it
# against that build's row of the properties table:
#     check_properties.sh TABLE BUILD PROGRAM
# READELF and OBJDUMP name the tools for the program's kind of machine
# (readelf and objdump unless set).
set -eu

[ $# -eq 3 ] || { echo "usage: check_properties.sh TABLE BUILD PROGRAM" >&2; exit 2; }
table=$1 build=$2 program=$3
readelf=${READELF:-readelf}
objdump=${OBJDUMP:-objdump}

[ -f "$program" ] || { echo "check_properties: no program at $program" >&2; exit 2; }
columns=$(awk '$1 == "build" { print; exit }' "$table")
row=$(awk -v build="$build" '$1 == build { print; exit }' "$table")
[ -n "$row" ] || { echo "check_properties: $table has no row for $build" >&2; exit 2; }
# shellcheck disable=SC2086 # the row's words are its fields
[ "$(echo $columns | wc -w)" -eq "$(echo $row | wc -w)" ] \
    || { echo "check_properties: the row for $build does not fill every column" >&2; exit 2; }

# What the tools say of the program, read once.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's own functions: the bound reader has a buffer on its stack,
# so a stack protector guards it, and it is never inlined away.
own_functions() {
    "$objdump" -d --no-show-raw-insn "$program" \
        | awk '/^[0-9a-f]+ <_ZN7console9read_real[^.>]*>:$/ { keep = 1 } /^$/ { keep = 0 } keep'
}

format_of() {
    case $(head -c 4 "$program" | od -An -c | tr -d ' ') in
    177ELF) echo elf ;;
    MZ*) echo pe ;;
    \\0asm) echo wasm ;;
    *) echo unknown ;;
    esac
}

# Prints the property's value as the table writes it.
measure() {
    case $format:$1 in
    *:format) format_of ;;
    elf:loader) grep -q 'INTERP' "$work/segments" && echo yes || echo no ;;
    elf:needed)
        list=$(sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' "$work/dynamic" | sort | paste -sd, -)
        echo "${list:-none}" ;;
    pe:needed)
        sed -n 's/^[[:space:]]*DLL Name: //p' "$work/headers" | sort | paste -sd, - ;;
    elf:pie) grep -q 'FLAGS_1.*PIE' "$work/dynamic" && echo yes || echo no ;;
    pe:pie) grep -q 'DYNAMIC_BASE' "$work/headers" && echo yes || echo no ;;
    elf:relro) grep -q 'GNU_RELRO' "$work/segments" && echo yes || echo no ;;
    elf:now) grep -Eq 'BIND_NOW|FLAGS_1.* NOW' "$work/dynamic" && echo yes || echo no ;;
    elf:canary | pe:canary)
        if [ -s "$work/own" ]; then
            grep -q '__stack_chk_fail' "$work/own" && echo yes || echo no
        else
            # Stripped, and so dynamic: the protector's failure is imported.
            grep -q ' UND __stack_chk_fail' "$work/symbols" && echo yes || echo no
        fi ;;
    elf:fortify) grep -Eq ' __[a-z]*printf_chk(@|$)' "$work/symbols" && echo yes || echo no ;;
    pe:fortify) grep -q '<__chk_fail>' "$work/own" && echo yes || echo no ;;
    elf:cet | pe:cet)
        if [ -s "$work/own" ]; then
            first=$(grep -m1 -E '^ +[0-9a-f]+:' "$work/own" | awk '{ print $2 }')
            case $first in endbr64 | endbr32) echo yes ;; *) echo no ;; esac
        else
            # Stripped: with -fcf-protection every function starts with
            # endbr, while only a few of the C library's start files do.
            count=$("$objdump" -d --no-show-raw-insn -j .text "$program" | grep -cE '	endbr(64|32)' || true)
            [ "$count" -ge 10 ] && echo yes || echo no
        fi ;;
    elf:sanitizers)
        grep -q ' __asan_init' "$work/symbols" && grep -q ' __ubsan_handle_' "$work/symbols" \
            && echo yes || echo no ;;
    pe:sanitizers) grep -q '__asan_init' "$work/headers" && echo yes || echo no ;;
    *) echo "(not measured for $format)" ;;
    esac
}

format=$(format_of)
case $format in
elf)
    "$readelf" -lW "$program" >"$work/segments"
    "$readelf" -dW "$program" >"$work/dynamic"
    "$readelf" -sW "$program" >"$work/symbols"
    own_functions >"$work/own" ;;
pe)
    "$objdump" -p "$program" >"$work/headers"
    own_functions >"$work/own" ;;
esac

failed=0 passed=0
i=1
for column in $columns; do
    # shellcheck disable=SC2086
    expected=$(echo $row | awk -v i="$i" '{ print $i }')
    i=$((i + 1))
    [ "$column" = build ] && continue
    if [ "$expected" = - ]; then
        echo "n/a  $column: not read off a $build program"
        continue
    fi
    actual=$(measure "$column")
    if [ "$actual" = "$expected" ]; then
        echo "ok   $column: $actual"
        passed=$((passed + 1))
    else
        echo "FAIL $column: expected $expected, found $actual"
        failed=$((failed + 1))
    fi
done
echo "properties of $build: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

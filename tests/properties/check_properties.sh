#!/bin/sh
# Reads what a build's program is off the program itself, and checks it
# against that build's row of the properties table:
#     check_properties.sh TABLE BUILD PROGRAM
# or checks that every row of the table is well formed and names one of the
# builds given:
#     check_properties.sh --rows TABLE BUILD...
# READELF and OBJDUMP name the tools for the program's kind of machine
# (readelf and objdump unless set).
set -eu

usage() {
    echo "usage: check_properties.sh TABLE BUILD PROGRAM | --rows TABLE BUILD..." >&2
    exit 2
}
complain() {
    echo "check_properties: $*" >&2
    exit 2
}

# The table's rows, each a build's name and its values, and its heading.
rows_of() { awk '!/^[[:space:]]*(#|$)/' "$1"; }

# Every row fills every column with a value the column can hold, and no
# two rows are one build's.
check_rows() {
    table=$1
    shift
    heading=$(rows_of "$table" | head -n 1)
    # shellcheck disable=SC2086 # the heading's words, blanks folded
    [ "$(echo $heading)" = "build format loader needed pie relro now canary fortify endbr sanitizers" ] \
        || complain "$table: the first row is not the heading of the columns this checker reads"
    rows_of "$table" | tail -n +2 | awk -v known=" $* " -v table="$table" -v heading="$heading" '
        function refuse(why) { printf "check_properties: %s: %s\n", table, why > "/dev/stderr"; bad = 1 }
        BEGIN { split(heading, column) }
        {
            if (NF != 11) refuse("the row for " $1 " has " NF " words, not 11")
            if (index(known, " " $1 " ") == 0) refuse("no build is named " $1)
            if (seen[$1]++) refuse("two rows for " $1)
            if ($2 !~ /^(elf|pe|wasm)$/) refuse($1 ": no format is named " $2)
            if ($4 !~ /^(none|-|[A-Za-z0-9_.+-]+\.(so(\.[0-9]+)*|dll)(,[A-Za-z0-9_.+-]+\.(so(\.[0-9]+)*|dll))*)$/)
                refuse($1 ": needed is not none, - or a list of libraries: " $4)
            for (i = 3; i <= NF; i++)
                if (i != 4 && $i !~ /^(yes|no|-)$/) refuse($1 ": " column[i] " is not yes, no or -: " $i)
        }
        END { exit bad }' || exit 2
}

if [ "${1:-}" = --rows ]; then
    [ $# -ge 3 ] || usage
    shift
    check_rows "$@"
    echo "rows of $1: well formed"
    exit 0
fi

[ $# -eq 3 ] || usage
table=$1 build=$2 program=$3
readelf=${READELF:-readelf}
objdump=${OBJDUMP:-objdump}

[ -f "$program" ] || complain "no program at $program"
columns=$(rows_of "$table" | head -n 1)
row=$(rows_of "$table" | awk -v build="$build" '$1 == build { print; exit }')
[ -n "$row" ] || complain "$table has no row for $build"
# shellcheck disable=SC2086 # the row's words are its fields
[ "$(echo $columns | wc -w)" -eq "$(echo $row | wc -w)" ] \
    || complain "the row for $build does not fill every column"

# What the tools say of the program, read once.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program's own functions: the bound reader has a buffer on its stack,
# so a stack protector guards it, and it is never inlined away.
own_functions() {
    "$objdump" -d --no-show-raw-insn "$program" \
        | awk '/^[0-9a-f]+ <_ZN7console9read_real[^.>]*>:$/ { keep = 1 } /^$/ { keep = 0 } keep'
}

# All of the program's own functions, where FORTIFY's checked calls are
# made from.
console_functions() {
    "$objdump" -d --no-show-raw-insn "$program" \
        | awk '/^[0-9a-f]+ <_ZN7console[^>]*>:$/ { keep = 1 } /^$/ { keep = 0 } keep'
}

format_of() {
    case $(head -c 4 "$program" | od -An -c | tr -d ' ') in
    177ELF) echo elf ;;
    MZ*) echo pe ;;
    \\0asm) echo wasm ;;
    *) echo unknown ;;
    esac
}

# The first instruction a call of the bound reader runs. clang's UBSan puts
# a signature at a function's start, with a jump over it (to +0x8), whose
# bytes the disassembly reads as instructions that may run past the jump's
# target: that is disassembled on its own.
first_instruction() {
    set -- $(grep -m1 -E '^ +[0-9a-f]+:' "$work/own")
    if [ "${2:-}" = jmp ] && [ "${4:-}" != "${4%+0x8>}" ]; then
        "$objdump" -d --no-show-raw-insn --start-address="0x$3" --stop-address="$(printf '0x%x' $((0x$3 + 8)))" \
            "$program" | grep -m1 -E '^ +[0-9a-f]+:' | awk '{ print $2 }'
    else
        echo "${2:-}"
    fi
}

# Whether the program's kind can leave the column unread: what the table
# may say "-" for. Nothing else may be waved through.
may_be_unread() {
    case $format:$1 in
    *:format) return 1 ;;
    wasm:*) return 0 ;;
    pe:loader | pe:relro | pe:now) return 0 ;;
    # A static program that is not a PIE has no dynamic section, and so
    # nothing that is bound late or early.
    elf:now) grep -q 'There is no dynamic section' "$work/dynamic" ;;
    # endbr is x86's.
    elf:endbr) [ "$x86" = no ] ;;
    # MIPS code calls through the global offset table, so no call in it
    # names __stack_chk_fail.
    elf:canary) grep -Eq 'Machine: +MIPS' "$work/header" ;;
    *) return 1 ;;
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
    elf:now)
        if grep -q 'There is no dynamic section' "$work/dynamic"; then
            echo "- (nothing to bind)"
        else
            grep -Eq 'BIND_NOW|FLAGS_1.* NOW' "$work/dynamic" && echo yes || echo no
        fi ;;
    elf:canary | pe:canary)
        if [ -s "$work/own" ]; then
            grep -q '__stack_chk_fail' "$work/own" && echo yes || echo no
        else
            # Stripped, and so dynamic: the protector's failure is imported.
            grep -q ' UND __stack_chk_fail' "$work/symbols" && echo yes || echo no
        fi ;;
    elf:fortify)
        # A checked call's name ends in _chk; the stack protector's
        # __stack_chk_fail does not.
        # Off x86 (MIPS calls through the GOT, so no call names its target)
        # the imported or linked checked functions are read instead.
        if [ -s "$work/console" ] && [ "$x86" = yes ]; then
            grep -Eq 'call.*<__[a-z0-9_]+_chk(@plt)?>' "$work/console" && echo yes || echo no
        elif [ -s "$work/console" ]; then
            grep -Eq ' __[a-z]*printf_chk(@|$)' "$work/symbols" && echo yes || echo no
        else
            # Stripped, and so dynamic: the checked calls are imported.
            grep -Eq ' UND __[a-z0-9_]+_chk(@|$)' "$work/symbols" && echo yes || echo no
        fi ;;
    pe:fortify) grep -q '<__chk_fail>' "$work/own" && echo yes || echo no ;;
    elf:endbr | pe:endbr)
        if [ -s "$work/own" ]; then
            case $(first_instruction) in endbr64 | endbr32) echo yes ;; *) echo no ;; esac
        else
            # Stripped: with -fcf-protection every function starts with
            # endbr, while only a few of the C library's start files do.
            count=$("$objdump" -d --no-show-raw-insn -j .text "$program" | grep -cE '	endbr(64|32)' || true)
            [ "$count" -ge 10 ] && echo yes || echo no
        fi ;;
    elf:sanitizers)
        # The program's own code calls into both runtimes; a runtime may
        # carry the other's functions without the code being checked by it.
        if [ -s "$work/console" ]; then
            grep -q 'call.*<__asan_' "$work/console" && grep -q 'call.*<__ubsan_handle_' "$work/console" \
                && echo yes || echo no
        else
            grep -q ' __asan_init' "$work/symbols" && grep -q ' __ubsan_handle_' "$work/symbols" \
                && echo yes || echo no
        fi ;;
    pe:sanitizers) grep -q '__asan_init' "$work/headers" && echo yes || echo no ;;
    *) echo "(not measured for $format)" ;;
    esac
}

format=$(format_of)
x86=no
case $format in
elf)
    "$readelf" -hW "$program" >"$work/header"
    grep -Eq 'Machine: +(Advanced Micro Devices X86-64|Intel 80386)' "$work/header" && x86=yes || x86=no
    "$readelf" -lW "$program" >"$work/segments"
    "$readelf" -dW "$program" >"$work/dynamic"
    "$readelf" -sW "$program" >"$work/symbols"
    own_functions >"$work/own"
    console_functions >"$work/console" ;;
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
        if may_be_unread "$column"; then
            echo "n/a  $column: not read off a $build program"
        else
            echo "FAIL $column: a $format program of this kind has it or lacks it: the row must say which"
            failed=$((failed + 1))
        fi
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

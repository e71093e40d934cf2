#!/bin/sh
# The properties checker must tell programs apart by every column it reads:
#     check_properties_test.sh DIR NAME=PROGRAM...
# DIR holds the checker and probes.table; each NAME is a row of that table
# and PROGRAM a probe built as the row says. Each probe must pass against
# its own row, and fail against every other row in exactly the columns in
# which the two rows differ. Tables that are not well formed are refused.
set -u
dir=$1
shift
checker="$dir/check_properties.sh"
table="$dir/probes.table"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 checks=0

fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# The columns in which two rows of the table differ, one a line.
differing() {
    awk -v a="$1" -v b="$2" '
        !/^[[:space:]]*(#|$)/ && !heading { for (i = 1; i <= NF; i++) name[i] = $i; heading = 1; next }
        $1 == a { for (i = 2; i <= NF; i++) ra[i] = $i }
        $1 == b { for (i = 2; i <= NF; i++) rb[i] = $i }
        END { for (i = 2; i in name; i++) if (ra[i] != rb[i]) print name[i] }' "$table" | sort
}

rows=$(awk '!/^[[:space:]]*(#|$)/ { print $1 }' "$table" | tail -n +2)
for pair in "$@"; do
    name=${pair%%=*} program=${pair#*=}
    for row in $rows; do
        checks=$((checks + 1))
        status=0
        sh "$checker" "$table" "$row" "$program" >"$work/said" 2>&1 || status=$?
        found=$(sed -n 's/^FAIL \([a-z]*\):.*/\1/p' "$work/said" | sort)
        expected=$(differing "$name" "$row")
        # Two rows alike (the sanitizers' runtimes as clang links them)
        # pass alike.
        if [ -z "$expected" ]; then
            [ "$status" = 0 ] && [ -z "$found" ] \
                || fail "$name against the row of $row: status $status, failed: $(echo $found)"
        else
            [ "$status" = 1 ] && [ "$found" = "$expected" ] \
                || fail "$name against the row of $row: status $status, failed: $(echo $found);" \
                    "expected status 1 and: $(echo $expected)"
        fi
    done
done

# Tables the checker must refuse, each with the words its message holds.
heading="build format loader needed pie relro now canary fortify endbr sanitizers"
row="elf yes libc.so.6 yes yes yes yes yes yes no"
refused() {
    expected=$1
    shift
    printf '%s\n' "$@" >"$work/table"
    checks=$((checks + 1))
    status=0
    sh "$checker" --rows "$work/table" one two >"$work/said" 2>&1 || status=$?
    [ "$status" = 2 ] && grep -qF "$expected" "$work/said" \
        || fail "a table with '$expected' was not refused: status $status, $(cat "$work/said")"
}
refused "no build is named three" "$heading" "one $row" "three $row"
refused "the row for two has 10 words" "$heading" "one $row" "two elf yes libc.so.6 yes yes yes yes yes yes"
refused "the row for two has 12 words" "$heading" "one $row" "two $row yes"
refused "no build is named WebAssembly" "$heading" "one $row" "WebAssembly module's code and call stack lie outside"
refused "two rows for one" "$heading" "one $row" "one $row"
refused "no format is named coff" "$heading" "one coff yes libc.so.6 yes yes yes yes yes yes no"
# Every yes-or-no column is read, the first and the last among them.
for column in loader pie relro now canary fortify endbr sanitizers; do
    maybe=$(echo "$heading" | awk -v column="$column" '{
        split("one elf yes libc.so.6 yes yes yes yes yes yes no", word)
        for (i = 1; i <= NF; i++) if ($i == column) word[i] = "maybe"
        for (i = 1; i <= NF; i++) printf "%s%s", word[i], i < NF ? " " : "\n"
    }')
    refused "$column is not yes, no or -" "$heading" "$maybe"
done
refused "needed is not none, - or a list of libraries" "$heading" "one elf yes libc yes yes yes yes yes yes no"
refused "the first row is not the heading" "one $row"
checks=$((checks + 1))
printf '%s\n' "$heading" "one $row" "# a note" "" "two $row" >"$work/table"
sh "$checker" --rows "$work/table" one two >"$work/said" 2>&1 \
    || fail "a well-formed table was refused: $(cat "$work/said")"

echo "checker: $((checks - failures)) passed, $failures failed"
[ "$failures" = 0 ]

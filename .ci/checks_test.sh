#!/usr/bin/env bash
# Feeds each of CI's checks (.ci/checks.sh) samples it must pass and
# samples it must fail: a check that passes everything guards nothing.
set -u
cd "$(dirname "$0")"
source ./checks.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0 failed=0
# Each check runs in a subshell whose fail exits 1, so that a check that
# fails can be told from one that passes.
fail() {
    echo "$*" >"$work/said"
    exit 1
}
expect() {
    local verdict=$1 what=$2
    shift 2
    local status=0
    ("$@") >/dev/null 2>&1 || status=$?
    if { [ "$verdict" = passes ] && [ "$status" = 0 ]; } || { [ "$verdict" = fails ] && [ "$status" = 1 ]; }; then
        passed=$((passed + 1))
    else
        echo "FAIL $what: expected it to be $verdict's verdict, status $status"
        failed=$((failed + 1))
    fi
}

log() { printf '%s\n' "$@" >"$work/log"; }
good_lines=(
    "      Start  1: area_tests.Rule"
    " 1/3 Test  #1: area_tests.Rule ...................   Passed    0.01 sec"
    " 2/3 Test  #2: dialogue_table ....................   Passed    0.52 sec"
    " 3/3 Test #10: program_properties ................   Passed    1.10 sec"
    " 4/4 Test #11: Intervals/ClosedForm.Error/0 to 100 in 4 ........   Passed    0.02 sec"
    " 5/5 Test #12: Modes/Runner.Fails/posix_extra  # GetParam() = posix_extra ....   Passed    0.05 sec"
    ""
    "100% tests passed, 0 tests failed out of 3")

log "${good_lines[@]}"
expect passes "a log where all passed" passed_all "$work/log" dialogue_table program_properties
expect fails "a required test that is not in the log" passed_all "$work/log" dialogue_table_asyncify
expect fails "a required test named by a prefix" passed_all "$work/log" dialogue
expect passes "a required test whose name holds blanks" passed_all "$work/log" \
    "Intervals/ClosedForm.Error/0 to 100 in 4"
expect passes "a required test named without its parameter" passed_all "$work/log" \
    "Modes/Runner.Fails/posix_extra"
log "${good_lines[@]:0:3}" \
    " 3/3 Test #11: Intervals/ClosedForm.Error/0 to 100 in 4 ........***Failed    0.02 sec"
expect fails "a failed test whose name holds blanks" passed_all "$work/log"
log "${good_lines[@]:0:3}" \
    " 3/3 Test #10: program_properties ................***Not Run   0.00 sec"
expect fails "a Not Run test" passed_all "$work/log"
log "${good_lines[@]:0:3}" \
    " 3/3 Test #10: program_properties ................***Skipped   0.00 sec"
expect fails "a skipped test" passed_all "$work/log"
allowed_skip="program_properties" expect passes "a skipped test that may be" passed_all "$work/log"
allowed_skip="program_propertie" expect fails "a skipped test by a prefix of the allowed" \
    passed_all "$work/log"
allowed_skip="program_properties_of_fma" expect fails "a skipped test whose name begins the allowed" \
    passed_all "$work/log"
log "${good_lines[@]:0:3}" \
    " 3/3 Test #10: program_properties ................***Failed    1.10 sec"
allowed_skip="program_properties" expect fails "a failed test that may be skipped" \
    passed_all "$work/log"
# The name of a test that passed, on the line of one that failed.
log "${good_lines[@]:0:2}" \
    " 2/3 Test  #2: dialogue_table_asyncify ...........***Failed  dialogue_table .... Passed"
expect fails "a failed test whose line names a passing one" passed_all "$work/log" dialogue_table
log "${good_lines[@]:0:2}" \
    " 2/3 Test  #2: dialogue_table ....................***Timeout 900.01 sec"
expect fails "a test that timed out" passed_all "$work/log"
log "${good_lines[@]:0:2}" \
    " 2/3 Test  #2: dialogue_table ....................***Exception: SegFault  0.10 sec"
expect fails "a test that crashed" passed_all "$work/log"
log "No tests were found!!!"
expect fails "a log with no test" passed_all "$work/log"

expect passes "a failure said as expected" failed_saying close 1 "trapezoid: lost" "trapezoid: lost"
expect fails "status 1 with no message" failed_saying close 1 "" "trapezoid: lost"
expect fails "the message with status 0" failed_saying close 0 "trapezoid: lost" "trapezoid: lost"
expect fails "another message" failed_saying close 1 "trapezoid: kept" "trapezoid: lost"
expect fails "the message said twice" failed_saying close 1 $'trapezoid: lost\ntrapezoid: lost' "trapezoid: lost"
expect fails "status 2 saying the message" failed_saying close 2 "trapezoid: lost" "trapezoid: lost"

listing=$'top/b\ntop/a'
expect passes "an archive's entries in any order" holds_exactly archive "$listing" top/a top/b
expect fails "an archive that lacks an entry" holds_exactly archive "$listing" top/a top/b top/c
expect fails "an archive with an extra entry" holds_exactly archive "$listing" top/a
expect fails "an archive with another entry" holds_exactly archive "$listing" top/a top/c

dist=$work/dist
mkdir "$dist"
echo one >"$dist/one.tar.gz"
echo bom >"$dist/sbom.spdx.json"
(cd "$dist" && sha256sum one.tar.gz sbom.spdx.json >SHA256SUMS)
expect passes "sums of every file" sums_cover "$dist"
(cd "$dist" && sha256sum one.tar.gz >SHA256SUMS)
expect fails "sums that leave out the SBOM" sums_cover "$dist"
(cd "$dist" && sha256sum one.tar.gz sbom.spdx.json >SHA256SUMS && echo changed >one.tar.gz)
expect fails "a sum that does not match" sums_cover "$dist"
(cd "$dist" && echo one >one.tar.gz && sha256sum one.tar.gz sbom.spdx.json >SHA256SUMS \
    && sha256sum one.tar.gz >>SHA256SUMS)
expect fails "a file listed twice" sums_cover "$dist"

# The namespace is the SHA-256 of the sums above the SBOM's own line.
rm -f "$dist"/*
echo one >"$dist/t-1.tar.gz"
(cd "$dist" && sha256sum t-1.tar.gz >SHA256SUMS)
sum=$(sha256sum <"$dist/SHA256SUMS" | cut -c1-64)
sbom() { printf '{\n  "documentNamespace": "https://spdx.org/spdxdocs/%s",\n}\n' "$1" >"$dist/t-1.spdx.json"; }
sbom "t-1-$sum"
(cd "$dist" && sha256sum t-1.spdx.json >>SHA256SUMS)
expect passes "a namespace named by the release's sums" namespace_follows_sums "$dist"
sbom "t-1-$(echo t-1 | sha256sum | cut -c1-64)"
expect fails "a namespace named by the release's name" namespace_follows_sums "$dist"
sbom "t-1-$sum-2"
expect fails "a namespace longer than the sums' sum" namespace_follows_sums "$dist"

printf '%s\n' "The GNU C Library (glibc) 2.36" "  Licence: LGPL-2.1-or-later" >"$work/notice"
expect passes "a notice naming the version" has_lines "$work/notice" "The GNU C Library (glibc) 2.36"
expect fails "a notice naming another version" has_lines "$work/notice" "The GNU C Library (glibc) 2.2"
expect fails "a notice naming the start of the version" has_lines "$work/notice" \
    "The GNU C Library (glibc) 2.3"
expect fails "a notice lacking one of two lines" has_lines "$work/notice" \
    "The GNU C Library (glibc) 2.36" "GCC's runtime libraries (libgcc) 12.2.0"

printf '%s\n' exp printf main >"$work/program.symbols"
printf '%s\n' exp printf >"$work/libc.symbols"
printf '%s\n' __udivti3 >"$work/libgcc.symbols"
printf '%s\n' "musl 1.2.3" "  Licence: MIT" >"$work/notice"
expect passes "a notice naming the C library the program holds" names_what_it_carries "$work/notice" \
    "$work/program.symbols" "musl=$work/libc.symbols" "GCC's runtime library libgcc=$work/libgcc.symbols"
expect fails "a notice naming another C library" names_what_it_carries "$work/notice" \
    "$work/program.symbols" "The GNU C Library (glibc)=$work/libc.symbols"
echo __udivti3 >>"$work/program.symbols"
expect fails "a notice leaving out libgcc, whose code the program holds" names_what_it_carries \
    "$work/notice" "$work/program.symbols" "musl=$work/libc.symbols" "GCC's runtime library libgcc=$work/libgcc.symbols"
printf '%s\n' "fast_float 3.9.0" "  From: Debian's package musl-dev:amd64 1.2.3-1" \
    "  Source: Debian's source package musl 1.2.3-1, which" >"$work/notice"
expect fails "a notice with no entry for musl, which names it in other lines" names_what_it_carries \
    "$work/notice" "$work/program.symbols" "musl=$work/libc.symbols"

# A notice's files and its titles' versions.
mkdir -p "$work/archive/licenses" "$work/archive/wasi"
echo text >"$work/archive/licenses/Apache-2.0"
echo text >"$work/archive/wasi/LICENSE-MIT"
echo text >"$work/archive/wasi/LICENSE-APACHE"
printf '%s\n' "trapezoid 1.2.0 is released under the MIT licence: see LICENSE." "" \
    "fast_float 3.9.0" "  Text: licenses/Apache-2.0" "  From: Debian's package libfast-float-dev 3.9.0-1" "" \
    "wasi-libc 0.0~git20220510.9886d3d-2" "  From: Debian's package wasi-libc 0.0~git20220510.9886d3d-2" "" \
    "GCC's runtime library libgcc 12.2.0" "  From: Debian's package gcc-mingw-w64-x86-64-win32 12.2.0-14+deb12u1+25.2+b1" "" \
    "browser_wasi_shim, the WASI shim 0.4.2" "  Text: wasi/LICENSE-MIT and wasi/LICENSE-APACHE" \
    "  Source: npm's package @bjorn3/browser_wasi_shim 0.4.2; upstream, https://example.org/" \
    >"$work/archive/THIRD-PARTY"
expect passes "a notice whose every text is beside it" carries_what_it_names "$work/archive/THIRD-PARTY"
expect passes "titles that name their packages' versions" titles_name_their_versions "$work/archive/THIRD-PARTY"
rm "$work/archive/wasi/LICENSE-APACHE"
expect fails "a notice naming a text its archive lacks" carries_what_it_names "$work/archive/THIRD-PARTY"
sed -i 's/^fast_float 3.9.0$/fast_float 3/' "$work/archive/THIRD-PARTY"
expect fails "a title naming the major version alone" titles_name_their_versions "$work/archive/THIRD-PARTY"
sed -i 's/^fast_float 3$/fast_float 3.9.0/; s/WASI shim 0.4.2$/WASI shim 0.4.1/' "$work/archive/THIRD-PARTY"
expect fails "a title naming another version than npm's" titles_name_their_versions "$work/archive/THIRD-PARTY"

# The bill of materials against an archive's notice, where python3 is
# there to read it (CI installs it; a package build need not have it).
if command -v python3 >/dev/null; then
printf '%s\n' "trapezoid 1.2.0 is released under the MIT licence: see LICENSE." "" \
    "wasi-libc, with musl and cloudlibc 0.0~git20220510.9886d3d-2" \
    "  Licence: the MIT licence (musl), the BSD 2-clause licence (cloudlibc), CC0 1.0," \
    "    and others its copyright file names" "    (MIT AND BSD-2-Clause AND CC0-1.0 AND LicenseRef-wasi-libc)" \
    "  Text: licenses/CC0-1.0" "  From: Debian's package wasi-libc 0.0~git20220510.9886d3d-2" "" \
    "musl 1.2.3" "  Licence: the MIT licence (MIT)" "  From: Debian's package musl-dev:amd64 1.2.3-1" "" \
    "decimal.js, the figure's exact arithmetic 10.6.0" "  Licence: the MIT licence (MIT)" \
    "  Source: npm's package decimal.js 10.6.0; upstream, https://example.org/" >"$work/notice"
bom() {
    printf '{"packages": [%s]}\n' "$(printf '{"SPDXID": "SPDXRef-web-%s", "versionInfo": "%s", "licenseDeclared": "%s", "primaryPackagePurpose": "LIBRARY"},' \
        "$@" | sed 's/,$//')" >"$work/sbom.json"
}
bom wasi-libc 0.0~git20220510.9886d3d-2 "MIT AND BSD-2-Clause AND CC0-1.0 AND LicenseRef-wasi-libc" \
    musl 1.2.3-1 MIT decimal-js 10.6.0 MIT
expect passes "a bill of materials that agrees with the notice" sbom_agrees_with_notice "$work/sbom.json" web "$work/notice"
bom wasi-libc 0.0~git20220510.9886d3d-2 "MIT AND BSD-2-Clause AND CC0-1.0 AND LicenseRef-wasi-libc" \
    musl 1.2.3 MIT decimal-js 10.6.0 MIT
expect fails "a bill of materials that drops Debian's revision" sbom_agrees_with_notice "$work/sbom.json" web "$work/notice"
bom wasi-libc 0.0~git20220510.9886d3d-2 "MIT AND BSD-2-Clause AND LicenseRef-wasi-libc" \
    musl 1.2.3-1 MIT decimal-js 10.6.0 MIT
expect fails "a bill of materials that loses a licence" sbom_agrees_with_notice "$work/sbom.json" web "$work/notice"

# A licence expression against the copyright file shipped beside it.
mkdir -p "$work/granted/licenses"
printf '%s\n' "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "" \
    "Files: *" "Copyright: someone" "License:   Expat or Apache" >"$work/granted/licenses/fast_float.copyright"
granted_notice() {
    printf '%s\n' "trapezoid 1.2.0 is released under the MIT licence: see LICENSE." "" "fast_float 3.9.0" \
        "  Licence: the MIT licence, or Apache-2.0, at the recipient's choice" "    ($1)" \
        "  Notices: licenses/fast_float.copyright" >"$work/granted/THIRD-PARTY"
}
granted_notice "MIT OR Apache-2.0"
expect passes "an expression its copyright file grants" licences_granted "$work/granted/THIRD-PARTY"
granted_notice "MIT OR Apache-2.0 OR BSL-1.0"
expect fails "an expression that offers a licence its copyright file does not grant" \
    licences_granted "$work/granted/THIRD-PARTY"
else
    echo "no python3: the checks of the bill of materials and of the notices' licences are not tried"
fi

echo "ci checks: $passed passed, $failed failed"
[ "$failed" = 0 ]

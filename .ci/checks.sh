# The checks .ci/run makes of what the builds leave: test logs, a run's
# status and message, an archive's listing, a release's sums. Sourced by
# .ci/run, and by .ci/checks_test.sh, which feeds each of them samples it
# must pass and samples it must fail. Each check that fails calls `fail`,
# which the sourcing script defines.

# The tests CTest ran, as a line "NAME<tab>VERDICT" each, from its log: the
# verdict Passed, Failed, Skipped, Not Run, Timeout, Exception... as
# CTest words it. A name may hold blanks (a test case's parameters), and
# loses the "  # GetParam() = ..." that GoogleTest's discovery adds to it.
ctest_verdicts() {
    sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: (.+) \.+ *\** *([A-Za-z][A-Za-z ]*[A-Za-z]).*$/\1\t\2/p' "$1" \
        | sed -E 's/  # GetParam\(\) = [^\t]*\t/\t/'
}

# Fails unless every test in the log passed, but for those named in
# allowed_skip (a list of names, blank for none) that were skipped, and
# unless each test named after the log is among those that passed.
passed_all() {
    local log=$1
    shift
    local verdicts not_passed test
    verdicts=$(ctest_verdicts "$log")
    [ -n "$verdicts" ] || fail "$log: no test ran"
    not_passed=$(awk -F '\t' -v allowed=" ${allowed_skip:-} " '
        $2 != "Passed" && !(($2 == "Skipped" || $2 == "Not Run") && index(allowed, " " $1 " "))' \
        <<<"$verdicts")
    [ -z "$not_passed" ] || fail "$log: tests did not pass:
$not_passed"
    for test in "$@"; do
        grep -Fxq "$test"$'\t'Passed <<<"$verdicts" || fail "$log: $test did not pass"
    done
}

# Fails unless a run that must fail ended with status 1 and said exactly
# the one line expected.
failed_saying() {
    local what=$1 status=$2 said=$3 expected=$4
    if [ "$status" != 1 ] || [ "$said" != "$expected" ]; then
        fail "$what gave status $status and: $said"
    fi
}

# Fails unless the archive's entries, sorted, are exactly those named.
holds_exactly() {
    local archive=$1 listing=$2
    shift 2
    local expected
    expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
    [ "$(LC_ALL=C sort <<<"$listing")" = "$expected" ] || fail "$archive holds:
$listing"
}

# Fails unless SHA256SUMS in the folder lists every other file there once,
# nothing else, and each with its sum.
sums_cover() {
    local dir=$1 listed present
    [ -f "$dir/SHA256SUMS" ] || fail "$dir has no SHA256SUMS"
    listed=$(sed -E 's/^[0-9a-f]{64}  \*?//' "$dir/SHA256SUMS" | LC_ALL=C sort)
    present=$(cd "$dir" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)
    [ "$listed" = "$present" ] || fail "$dir/SHA256SUMS lists:
$listed
where the folder holds:
$present"
    (cd "$dir" && sha256sum --quiet --strict -c SHA256SUMS) || fail "$dir: a sum does not match"
}

# Fails unless the bill of materials in the folder is named by its
# content: its documentNamespace ends in the SHA-256 of the sums of every
# other file of the release, as SHA256SUMS lists them before its own line.
namespace_follows_sums() {
    local dir=$1 sbom name sum
    sbom=$(cd "$dir" && ls -- *.spdx.json)
    name=${sbom%.spdx.json}
    sum=$(grep -v "  \*\?$sbom\$" "$dir/SHA256SUMS" | sha256sum | cut -c1-64)
    grep -Fq "\"documentNamespace\": \"https://spdx.org/spdxdocs/$name-$sum\"" "$dir/$sbom" \
        || fail "$dir/$sbom is not named by the sums of the release: $(grep -F documentNamespace "$dir/$sbom")"
}

# Fails unless the notice names each library the program holds code of:
# given a file of the program's symbols and, as TITLE=FILE, each library's
# title as the notice writes it and a file of the symbols its archive
# defines, one a line. An entry is its title and version at the start of a
# line: the title elsewhere (musl in musl-dev, or in another entry's
# lines) names nothing.
names_what_it_carries() {
    local notice=$1 symbols=$2 pair title
    shift 2
    for pair in "$@"; do
        title=${pair%%=*}
        [ -z "$(comm -12 <(sort -u "$symbols") <(sort -u "${pair#*=}"))" ] \
            || awk -v entry="$title " 'index($0, entry) == 1 && substr($0, length(entry) + 1) ~ /^[0-9]/ { found = 1 }
                                        END { exit !found }' "$notice" \
            || fail "$notice does not name $title, whose code the program holds"
    done
}

# Fails unless each line given stands in the file as a whole line, so
# that a version must be named exactly (2.3 is not 2.36).
has_lines() {
    local file=$1 line
    shift
    for line in "$@"; do
        grep -Fxq -- "$line" "$file" || fail "$file has no line: $line"
    done
}

# Fails unless every file a notice names as a licence's text or notices
# (Text: and Notices: lines, "A and B" naming two) is in the folder the
# notice stands in, and not empty: a notice must not point at what its
# archive does not carry.
carries_what_it_names() {
    local notice=$1 dir name
    dir=$(dirname "$notice")
    while read -r name; do
        [ -s "$dir/$name" ] || fail "$notice names $name, which its archive does not carry"
    done < <(sed -n 's/^  \(Text\|Notices\): //p' "$notice" | sed 's/ and /\n/g')
}

# Fails unless each entry's title ends in the version of what it came
# from: the Debian package's version, or that version without its Debian
# revision, or the npm package's.
titles_name_their_versions() {
    local notice=$1 said
    said=$(awk '
        function check() {
            if (title == "" || from == "") return
            upstream = from; sub(/-[^-]*$/, "", upstream)
            if (version != from && version != upstream)
                printf "%s names %s, but it comes from %s\n", title, version, from
        }
        /^[^ ]/ && NR > 1 { check(); title = $0; version = $NF; from = "" }
        /^  From: Debian.s package / { from = $NF }
        /^  Source: npm.s package / { from = $5; sub(/;$/, "", from) }
        END { check() }' "$notice")
    [ -z "$said" ] || fail "$notice: $said"
}

# Fails unless the bill of materials gives the libraries of one archive
# (its packages SPDXRef-ID-…) the versions and licences that the archive's
# notice gives them: each entry's Debian or npm package version, and the
# SPDX expression its licence ends in.
sbom_agrees_with_notice() {
    local sbom=$1 id=$2 notice=$3 said
    command -v python3 >/dev/null || fail "reading the bill of materials needs python3"
    said=$(python3 - "$sbom" "$id" "$notice" <<'PYTHON'
import json, re, sys
sbom, archive, notice = sys.argv[1:]
listed = sorted((p["versionInfo"], p["licenseDeclared"]) for p in json.load(open(sbom))["packages"]
                if p["primaryPackagePurpose"] == "LIBRARY" and p["SPDXID"].startswith(f"SPDXRef-{archive}-"))
named = []
for entry in open(notice).read().split("\n\n")[1:]:
    licence = re.search(r"^  Licence: (.*?)(?=^  [A-Z][a-z]+: )", entry + "\n  End: ", re.S | re.M)
    version = re.search(r"^  (?:From: Debian's package|Source: npm's package) \S+ ([^;\s]+)", entry, re.M)
    if licence and version:
        expression = re.findall(r"\(([^()]*)\)", " ".join(licence.group(1).split()))[-1]
        named.append((version.group(1), expression))
if listed != sorted(named):
    print(f"lists {listed}, where {notice} names {sorted(named)}")
PYTHON
)
    [ -z "$said" ] || fail "$sbom, for $id: $said"
}

# Fails unless every licence an entry's SPDX expression names is one that
# the Debian copyright file it ships grants (its Notices: file, where that
# file is in Debian's machine-readable format): an expression must not
# offer what the text beside it does not.
licences_granted() {
    local notice=$1 said
    command -v python3 >/dev/null || fail "reading the notices' copyright files needs python3"
    said=$(python3 - "$notice" <<'PYTHON'
import os, re, sys
notice = sys.argv[1]
# Debian's short names for the SPDX identifiers the notices use.
debian_names = {
    "MIT": {"mit", "expat"}, "Apache-2.0": {"apache-2.0", "apache"}, "BSL-1.0": {"bsl-1.0", "bsl", "boost"},
    "BSD-2-Clause": {"bsd-2-clause"}, "BSD-3-Clause": {"bsd-3-clause"}, "ISC": {"isc"},
    "CC0-1.0": {"cc0-1.0"}, "ZPL-2.1": {"zpl-2.1"}, "GPL-3.0-or-later": {"gpl-3+", "gpl-3.0+"},
}
for entry in open(notice).read().split("\n\n")[1:]:
    licence = re.search(r"^  Licence: (.*?)(?=^  [A-Z][a-z]+: )", entry + "\n  End: ", re.S | re.M)
    notices = re.search(r"^  Notices: (\S+)", entry, re.M)
    if not licence or not notices:
        continue
    text = open(os.path.join(os.path.dirname(notice), notices.group(1))).read()
    if not text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/"):
        continue
    granted = set()
    for value in re.findall(r"^License:\s*(.+)$", text, re.M):
        for word in re.split(r"\s+(?:or|and)\s+|,\s*", value.strip().lower()):
            granted.add(word)
            granted.add(re.sub(r"-(netbsd|lockless|mingw-w64)$", "", word))
    expression = re.findall(r"\(([^()]*)\)", " ".join(licence.group(1).split()))[-1]
    for identifier in re.findall(r"[A-Za-z0-9.+-]+", re.sub(r"\bWITH\s+\S+", "", expression)):
        if identifier in ("AND", "OR") or identifier.startswith("LicenseRef-"):
            continue
        names = debian_names.get(identifier)
        if names is None:
            print(f"{entry.splitlines()[0]}: no Debian name is known for {identifier}")
        elif not names & granted:
            print(f"{entry.splitlines()[0]} offers {identifier}, which {notices.group(1)} does not grant")
PYTHON
)
    [ -z "$said" ] || fail "$notice: $said"
}

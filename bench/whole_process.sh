#!/usr/bin/env bash
# Whole-process timings of the release and packaged programs beside the
# floors they are judged by, each linked as the program is: a C program
# that does nothing, and a C loop of the rule's own order, statically with
# musl for the release program and dynamically with glibc for the package,
# so that each ratio compares one C library's exp with itself. Run it after
# the release and package workflows; it needs hyperfine, a C compiler,
# musl-tools, valgrind and GNU time, and measures the program the .deb
# installs. Timings on a shared machine are noisy: compare the ratios of
# one run, never absolute times.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

release=$PWD/build/release/trapezoid
[ -x "$release" ] || { echo "whole_process.sh: build $release first" >&2; exit 1; }
# The packaged program is the one the .deb installs.
debs=("$PWD"/build/package/trapezoid_*_"$(dpkg --print-architecture)".deb)
[ -f "${debs[0]}" ] || { echo "whole_process.sh: build the package first" >&2; exit 1; }
dpkg-deb -x "${debs[0]}" "$work/installed"
package=$work/installed/usr/bin/trapezoid

echo 'int main(void) { return 0; }' >"$work/noop.c"
musl-gcc -O2 -static -o "$work/noop-static" "$work/noop.c"
cc -O2 -o "$work/noop-dynamic" "$work/noop.c"

# The same reads, order of operations and report as the program, with no
# checks: the least a static program of this order can do.
cat >"$work/loop.c" <<'C'
#include <math.h>
#include <stdio.h>
static double f(double x) { return exp(x * 0.001269) * 0.133213; }
int main(void)
{
    double a, b;
    int n;
    if (scanf("%lf %lf %d", &a, &b, &n) != 3)
        return 1;
    const double h = (b - a) / n;
    double total = (f(a) + f(b)) * (h * 0.5);
    double x = a + h;
    for (int i = 1; i < n; ++i) {
        total = f(x) * h + total;
        x = x + h;
    }
    printf("%lf", total);
    return 0;
}
C
musl-gcc -O2 -ffp-contract=off -static -o "$work/loop-static" "$work/loop.c" -lm
cc -O2 -ffp-contract=off -o "$work/loop-dynamic" "$work/loop.c" -lm

printf '0 100\n4\n' >"$work/typical"
printf '0 100\n1000000\n' >"$work/million"
printf '0 100\n100000000\n' >"$work/large"
# A right bound of 20 million digits, 33.33...: the reader holds a fixed
# number of them, where scanf would hold them all.
{ printf '0 '; head -c 20000000 /dev/zero | tr '\0' 3; printf 'e-19999998\n4\n'; } >"$work/digits"

# Prints each command's median against the first one's.
against_first() {
    awk -F, 'NR == 2 { first = $4 } NR > 1 { printf "  %-16s median %.3f ms  %.2fx\n", $1, $4 * 1000, $4 / first }' "$1"
}

echo "== a typical dialogue, 0 100 / 4, against a no-op program linked the same way"
for pair in "static release $release" "dynamic package $package"; do
    set -- $pair
    # The program's start-up is far below what hyperfine can take the
    # shell's off precisely, but the shell's share is the same for both.
    hyperfine --warmup 100 --runs 1000 --style none --export-csv "$work/$1.csv" \
        -n "no-op $1" "$work/noop-$1 <$work/typical" \
        -n "$2" "$3 <$work/typical >/dev/null" 2>/dev/null
    against_first "$work/$1.csv"
done

echo "== 0 100 with 10^8 subintervals, interleaved runs, each against the C loop linked as it is"
programs=("$work/loop-static" "$release" "$work/loop-dynamic" "$package")
for i in "${!programs[@]}"; do : >"$work/$i.times"; done
for _ in $(seq 21); do
    for i in "${!programs[@]}"; do
        start=$(date +%s%N)
        "${programs[$i]}" <"$work/large" >/dev/null
        echo $(( ($(date +%s%N) - start) / 1000 )) >>"$work/$i.times"
    done
done
# Each floor is followed by the program judged by it.
for i in "${!programs[@]}"; do
    program=${programs[$i]}
    sort -n "$work/$i.times" \
        | awk -v name="$program" '{ t[NR] = $1 } END { printf "%s %d %d\n", name, t[int((NR + 1) / 2)], t[1] }'
done | awk 'NR % 2 == 1 { median = $2; best = $3 }
    { printf "  %s\n    median %.1f ms  %.2fx   best %.1f ms  %.2fx\n", $1, $2 / 1000, $2 / median, $3 / 1000, $3 / best }'

echo "== instructions at 10^6 subintervals (callgrind), each after its floor"
for program in "${programs[@]}"; do
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" <"$work/million" 2>&1 >/dev/null \
        | sed -n "s|.*refs: *|  $program: |p"
done

echo "== peak resident memory at 10^8 subintervals"
for program in "$release" "$package"; do
    /usr/bin/time -f "  $program: %M KiB" "$program" <"$work/large" >/dev/null
done

echo "== peak resident memory and time for a bound of 20 million digits, beside 0 100 / 4"
for program in "$release" "$package"; do
    /usr/bin/time -f "  $program, 0 100 / 4: %M KiB, %e s" "$program" <"$work/typical" >/dev/null
    /usr/bin/time -f "  $program, 20 million digits: %M KiB, %e s" "$program" <"$work/digits" >/dev/null
done

// Debian's libstdc++ headers are configured for glibc. These are the two
// things they ask of it that musl lacks or names otherwise: glibc's version
// test, which no musl version passes, and glibc's name for locale_t.
#pragma once
#include <locale.h>
#define __GLIBC_PREREQ(major, minor) 0
typedef locale_t __locale_t;

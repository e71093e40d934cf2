# The project's version, from project(), is the one every other place that
# names a release carries: the manual's .TH line, the page's npm package
# and its lock file, NEWS.md's newest release heading (an "Unreleased"
# section may stand above it), the README's archive and package names,
# and the Debian changelog's latest entry, with or without a Debian
# revision, where the tree has one.
# Called with -DSOURCE=... -DVERSION=...
string(REPLACE "." "\\." version "${VERSION}")
set(wrong "")

file(STRINGS "${SOURCE}/man/trapezoid.1" title REGEX "^\\.TH ")
if(NOT title MATCHES "\"trapezoid ${version}\"")
  list(APPEND wrong "man/trapezoid.1: ${title}")
endif()

foreach(file IN ITEMS package.json package-lock.json)
  file(READ "${SOURCE}/web/${file}" json)
  string(JSON named GET "${json}" version)
  if(NOT named STREQUAL VERSION)
    list(APPEND wrong "web/${file}: ${named}")
  endif()
endforeach()

file(STRINGS "${SOURCE}/NEWS.md" releases REGEX "^## [0-9]")
list(GET releases 0 newest)
if(NOT newest MATCHES "^## ${version} \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$")
  list(APPEND wrong "NEWS.md: ${newest}")
endif()

file(READ "${SOURCE}/README.md" readme)
string(REGEX MATCHALL "trapezoid[-_][0-9]+\\.[0-9]+\\.[0-9]+" names "${readme}")
if(NOT names)
  list(APPEND wrong "README.md: no archive or package name")
endif()
foreach(name IN LISTS names)
  if(NOT name MATCHES "^trapezoid[-_]${version}$")
    list(APPEND wrong "README.md: ${name}")
  endif()
endforeach()

if(EXISTS "${SOURCE}/packaging/debian/changelog")
  file(STRINGS "${SOURCE}/packaging/debian/changelog" entry LIMIT_COUNT 1)
  if(NOT entry MATCHES "^trapezoid \\(${version}(-[^)]+)?\\) ")
    list(APPEND wrong "packaging/debian/changelog: ${entry}")
  endif()
endif()

if(wrong)
  list(JOIN wrong "\n  " wrong)
  message(FATAL_ERROR "these do not carry version ${VERSION}:\n  ${wrong}")
endif()

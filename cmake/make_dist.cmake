# Makes a release in OUTPUT: the source tarball as git archives the commit
# checked out, the archives of the self-contained programs and of the page,
# each built from that very tarball, SHA256SUMS over them all, and an SPDX
# bill of materials. Every file comes out the same from any clone of the
# same commit, whoever makes it, wherever and whenever: times come from the
# commit, the builds run in fresh trees of the unpacked tarball with the
# caller's compiler and linker flags kept out, and the archives are packed
# with fixed owners, modes and UTC times.
# Called with -DSOURCE=... -DOUTPUT=... -DVERSION=...
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE} log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE no_commit ERROR_QUIET)
endif()
if(NOT GIT OR no_commit)
  message(FATAL_ERROR "a release is made from a git checkout, of the commit checked out")
endif()
# An unpacked source tarball inside another checkout would be taken for
# that checkout, and release its commit.
execute_process(COMMAND ${GIT} -C ${SOURCE} rev-parse --show-toplevel
  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(REAL_PATH "${top}" top)
file(REAL_PATH "${SOURCE}" source)
if(NOT top STREQUAL source)
  message(FATAL_ERROR "${SOURCE} is not the top of a git checkout of its own, but lies inside "
                      "${top}: a release is made from a clone of the project")
endif()
# What is built is the tarball, which holds the commit: a change not
# committed would be in neither.
execute_process(COMMAND ${GIT} -C ${SOURCE} status --porcelain --untracked-files=no
  OUTPUT_VARIABLE changed COMMAND_ERROR_IS_FATAL ANY)
if(changed)
  message(FATAL_ERROR "the work tree differs from HEAD, and a release is made from the commit "
                      "alone: commit or stash these first (git status shows them):\n${changed}")
endif()
find_program(TAR tar REQUIRED)
find_program(ZIP zip REQUIRED)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
string(TIMESTAMP created "%Y-%m-%dT%H:%M:%SZ" UTC)
set(presets release aarch64 windows wasm)
set(archives Linux-x86_64.tar.gz Linux-aarch64.tar.gz Windows-x86_64.zip web.zip)
set(work ${OUTPUT}-work)
file(REMOVE_RECURSE ${OUTPUT} ${work})
file(MAKE_DIRECTORY ${OUTPUT} ${work})

# Runs a command under umask 022, in UTC and the C locale, with none of the
# caller's compiler or linker flags and no CMake setting from the
# environment (but how many jobs a build runs).
function(run directory)
  execute_process(COMMAND sh -c "
      for name in $(env | sed -n 's/^\\(CMAKE_[A-Za-z0-9_]*\\)=.*/\\1/p'); do
          [ \"$name\" = CMAKE_BUILD_PARALLEL_LEVEL ] || unset \"$name\"
      done
      unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
      umask 022 && TZ=UTC0 LC_ALL=C exec \"$@\"" sh ${ARGN}
    WORKING_DIRECTORY ${directory} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(name trapezoid-${VERSION})
run(${SOURCE} ${GIT} -c tar.umask=022 archive --format=tar --prefix=${name}/ -o ${OUTPUT}/${name}.tar HEAD)
run(${SOURCE} gzip -9n ${OUTPUT}/${name}.tar)
set(files ${name}.tar.gz)
run(${work} ${TAR} -xzf ${OUTPUT}/${name}.tar.gz)
set(unpacked ${work}/${name})

# Packs the folder top of stage into archive, in a fixed order, every entry
# owned by 0 with no names, 644 or 755, dated at the commit; a zip in UTC,
# with no Unix owners or extra times.
function(pack stage top archive)
  run(${stage} find ${top} -exec touch -h -d @${epoch} {} +)
  run(${stage} chmod -R u=rwX,go=rX ${top})
  if(archive MATCHES "\\.zip$")
    run(${stage} sh -c "find \"$0\" | sort | exec \"$1\" -X -D -q \"$2\" -@" ${top} ${ZIP}
        ${OUTPUT}/${archive})
  else()
    run(${stage} ${TAR} --sort=name --owner=0 --group=0 --numeric-owner --format=gnu
        --mtime=@${epoch} -cf ${stage}/${archive}.tar ${top})
    run(${stage} sh -c "gzip -9n -c \"$0\" >\"$1\"" ${stage}/${archive}.tar ${OUTPUT}/${archive})
  endif()
endfunction()

# The programs, each from its preset's fresh tree in the unpacked tarball,
# with the files its archive holds; the page's folder.
foreach(preset archive IN ZIP_LISTS presets archives)
  run(${unpacked} ${CMAKE_COMMAND} --preset ${preset})
  run(${unpacked} ${CMAKE_COMMAND} --build --preset ${preset})
  set(stage ${work}/stage-${preset})
  string(REGEX REPLACE "\\.(tar\\.gz|zip)$" "" top ${name}-${archive})
  if(preset STREQUAL wasm)
    set(components page)
  else()
    set(components program archive)
  endif()
  foreach(component IN LISTS components)
    run(${unpacked} ${CMAKE_COMMAND} --install build/${preset} --component ${component} --strip
        --prefix ${stage}/${top})
  endforeach()
  pack(${stage} ${top} ${name}-${archive})
  list(APPEND files ${name}-${archive})
  set(TRAPEZOID_EMBEDS "")
  set(TRAPEZOID_SCRIPTS "")
  include(${unpacked}/build/${preset}/third-party.cmake OPTIONAL)
  set(embeds_${preset} ${TRAPEZOID_EMBEDS})
  set(scripts_${preset} ${TRAPEZOID_SCRIPTS})
  set(licenses_${preset} ${stage}/${top}/licenses)
endforeach()

set(sums "")
foreach(file IN LISTS files)
  file(SHA256 ${OUTPUT}/${file} sha256_${file})
  string(APPEND sums "${sha256_${file}}  ${file}\n")
endforeach()
file(WRITE ${OUTPUT}/SHA256SUMS "${sums}")
# Unique to the document's content: everything it says follows from the
# files these sums cover.
string(SHA256 namespace "${sums}")

# The bill of materials: each file of the release, and what each program
# carries of other projects' code.
set(packages "")
set(relationships "")
function(add_package id name version licence file purpose location)
  set(entry "    {\"SPDXID\": \"SPDXRef-${id}\", \"name\": \"${name}\", \"versionInfo\": \"${version}\",
     \"downloadLocation\": \"${location}\", \"filesAnalyzed\": false,
     \"licenseConcluded\": \"${licence}\", \"licenseDeclared\": \"${licence}\",
     \"copyrightText\": \"NOASSERTION\", \"primaryPackagePurpose\": \"${purpose}\"")
  if(file)
    string(APPEND entry ",\n     \"packageFileName\": \"${file}\",
     \"checksums\": [{\"algorithm\": \"SHA256\", \"checksumValue\": \"${sha256_${file}}\"}]")
  endif()
  if(ARGN)
    string(APPEND entry ",\n     \"externalRefs\": [{\"referenceCategory\": \"PACKAGE-MANAGER\",
       \"referenceType\": \"purl\", \"referenceLocator\": \"${ARGN}\"}]")
  endif()
  set(packages "${packages}${entry}},\n" PARENT_SCOPE)
endfunction()
# What a program carries of other projects' code, linked in statically;
# the notices of a licence SPDX has no identifier for are its archive's
# copy of the library's copyright file.
set(licence_refs "")
macro(add_embedded program)
  foreach(embedded IN LISTS embeds_${program})
    string(REPLACE "|" ";" embedded "${embedded}")
    list(GET embedded 0 library)
    list(GET embedded 1 version)
    list(GET embedded 2 licence)
    list(GET embedded 3 notices)
    # An SPDX identifier holds letters, digits, dots and dashes only.
    string(REGEX REPLACE "[^A-Za-z0-9.-]+" "-" library_id "${library}")
    add_package(${program}-${library_id} ${library} ${version} "${licence}" "" LIBRARY NOASSERTION)
    relate(${program} STATIC_LINK ${program}-${library_id})
    string(REGEX MATCHALL "LicenseRef-[A-Za-z0-9.-]+" refs "${licence}")
    foreach(ref IN LISTS refs)
      if(NOT DEFINED notices_${ref} AND notices)
        set(notices_${ref} ${licenses_${program}}/${notices})
      endif()
    endforeach()
    list(APPEND licence_refs ${refs})
  endforeach()
endmacro()
# A text as a JSON string's contents.
function(json_escaped text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(relate from type to)
  set(relationships "${relationships}    {\"spdxElementId\": \"SPDXRef-${from}\", \"relationshipType\": \"${type}\", \"relatedSpdxElement\": \"SPDXRef-${to}\"},\n" PARENT_SCOPE)
endfunction()

add_package(source trapezoid ${VERSION} MIT ${name}.tar.gz SOURCE NOASSERTION)
relate(DOCUMENT DESCRIBES source)
list(REMOVE_ITEM presets wasm)
list(REMOVE_ITEM archives web.zip)
foreach(preset archive IN ZIP_LISTS presets archives)
  add_package(${preset} trapezoid ${VERSION} MIT ${name}-${archive} APPLICATION NOASSERTION)
  relate(DOCUMENT DESCRIBES ${preset})
  relate(${preset} GENERATED_FROM source)
  add_embedded(${preset})
endforeach()
add_package(web trapezoid ${VERSION} MIT ${name}-web.zip APPLICATION NOASSERTION)
relate(DOCUMENT DESCRIBES web)
relate(web GENERATED_FROM source)
set(embeds_web ${embeds_wasm})
set(licenses_web ${licenses_wasm})
add_embedded(web)
# The page's scripts from npm, as its THIRD-PARTY names them.
foreach(script IN LISTS scripts_wasm)
  string(REPLACE "|" ";" script "${script}")
  list(GET script 0 module)
  list(GET script 1 version)
  list(GET script 2 licence)
  string(REPLACE "@" "%40" escaped "${module}")
  string(REGEX REPLACE "[^a-z0-9]+" "-" id "${module}")
  string(REGEX REPLACE "^-|-$" "" id "${id}")
  add_package(web-${id} ${module} ${version} "${licence}" "" LIBRARY NOASSERTION
    "pkg:npm/${escaped}@${version}")
  relate(web CONTAINS web-${id})
endforeach()
# A licence SPDX has no identifier for is described where its text is.
set(extracted "")
list(REMOVE_DUPLICATES licence_refs)
foreach(ref IN LISTS licence_refs)
  string(REPLACE "LicenseRef-" "" library "${ref}")
  file(READ ${notices_${ref}} text)
  json_escaped("${text}" text)
  string(APPEND extracted "    {\"licenseId\": \"${ref}\", \"name\": \"${library}'s notices\",
     \"extractedText\": \"${text}\"},\n")
endforeach()
string(REGEX REPLACE ",\n$" "\n" extracted "${extracted}")
string(REGEX REPLACE ",\n$" "\n" packages "${packages}")
string(REGEX REPLACE ",\n$" "\n" relationships "${relationships}")
file(WRITE ${OUTPUT}/${name}.spdx.json "{
  \"spdxVersion\": \"SPDX-2.3\",
  \"dataLicense\": \"CC0-1.0\",
  \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": \"${name}\",
  \"documentNamespace\": \"https://spdx.org/spdxdocs/${name}-${namespace}\",
  \"creationInfo\": {\"created\": \"${created}\", \"creators\": [\"Tool: trapezoid cmake/make_dist.cmake\"]},
  \"hasExtractedLicensingInfos\": [
${extracted}  ],
  \"packages\": [
${packages}  ],
  \"relationships\": [
${relationships}  ]
}
")
file(SHA256 ${OUTPUT}/${name}.spdx.json sbom_sum)
file(APPEND ${OUTPUT}/SHA256SUMS "${sbom_sum}  ${name}.spdx.json\n")
message(STATUS "The release is in ${OUTPUT}")

# Compiler settings shared by every target of the project's own code.

add_library(quenlark_options INTERFACE)
target_compile_options(quenlark_options INTERFACE -Wall -Wextra)
if(QUENLARK_WARNINGS_AS_ERRORS)
    target_compile_options(quenlark_options INTERFACE -Werror)
endif()
# Source units are reported relative to the project root ("library/network/message.cpp").
target_compile_options(quenlark_options INTERFACE
    -fmacro-prefix-map=${CMAKE_SOURCE_DIR}/=)

if(QUENLARK_SANITIZERS)
    # Applies to every target, generated code included, so that the runtime
    # sees one consistent instrumented program.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# quenlark_optimize_tested(<target>): in a sanitized Debug build (the test
# build) the target is compiled at -O1, as AddressSanitizer's authors advise:
# every check stays, sibling calls are kept so that a report names every
# caller. For the code the longest tests spend their time in, which at -O0
# made them take up to three times as long; the rest stays at -O0, where it
# compiles in a third to a half of the time. A precompiled header is taken
# only at the level it was made at: a target at -O0 does not reuse one of a
# target given here.
function(quenlark_optimize_tested target)
    if(QUENLARK_SANITIZERS)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1 -fno-optimize-sibling-calls>)
    endif()
endfunction()

# Linking the test programs, each with the libraries it tests, is a good part
# of the build: lld links them several times faster than the default linker,
# gold about twice as fast. The first of them that the compiler can use links
# every program.
include(CheckLinkerFlag)
foreach(linker lld gold)
    check_linker_flag(CXX -fuse-ld=${linker} QUENLARK_LINKER_${linker})
    if(QUENLARK_LINKER_${linker})
        add_link_options(-fuse-ld=${linker})
        break()
    endif()
endforeach()

# Adds the project's warning settings to a target of its own code.
function(quenlark_target target)
    target_link_libraries(${target} PRIVATE quenlark_options)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    # The target's folder and sources, for the check that the names local to
    # a file differ within its target (scripts/check-local-names.py).
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/target-sources/${target}.txt
         CONTENT "$<TARGET_PROPERTY:${target},SOURCE_DIR>\n$<JOIN:$<TARGET_PROPERTY:${target},SOURCES>,\n>\n")
endfunction()

# How each folder's library is built. The test build makes them shared: its
# thirty-odd test programs, instrumented by the sanitizers, then share one copy
# of each library instead of carrying their own, which takes the build from
# 4 GB of disk to 1.6 GB. The client and the benchmarks link them statically.
set(QUENLARK_LIBRARY_KIND STATIC CACHE STRING "How each folder's library is built: STATIC or SHARED")
set_property(CACHE QUENLARK_LIBRARY_KIND PROPERTY STRINGS STATIC SHARED)

# One library per folder: quenlark_library(<name> SOURCES ... DEPENDS ...)
function(quenlark_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} ${QUENLARK_LIBRARY_KIND} ${ARG_SOURCES})
    quenlark_target(${name})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# Unity builds: each target compiles its sources in batches, one translation
# unit per batch, so that the headers of a batch are parsed once and the
# inline and template code that its sources share is generated once. The
# sources of a batch share one scope: names local to a file (an anonymous
# namespace, a static function) must differ within a target. A file that
# cannot share one is kept out with SKIP_UNITY_BUILD_INCLUSION, saying why.
# -DCMAKE_UNITY_BUILD=OFF compiles every source on its own; with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON as well it shows a source that leans
# on a header it does not include. Batches of 32 rather than 8 take a tenth
# less of the sanitized build on two cores (the code of the toolkit's and
# GoogleTest's templates is generated once for more sources), at the price
# of more to compile again when one source changes.
set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile the sources of each target in batches")
set(CMAKE_UNITY_BUILD_BATCH_SIZE 32 CACHE STRING "Sources in each batch of a unity build")
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes every source of a batch for a header, and warns of a class
    # defined in it whose member has a type local to the file. Compiled on
    # its own the source is the main file and the warning does not apply.
    target_compile_options(quenlark_options INTERFACE -Wno-subobject-linkage)
endif()

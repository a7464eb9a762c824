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
# of more to compile again when one source changes. A target's last few
# sources join the batches before them (quenlark_no_small_last_batch).
set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile the sources of each target in batches")
set(CMAKE_UNITY_BUILD_BATCH_SIZE 32 CACHE STRING "Sources in each batch of a unity build")
if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes every source of a batch for a header, and warns of a class
    # defined in it whose member has a type local to the file. Compiled on
    # its own the source is the main file and the warning does not apply.
    target_compile_options(quenlark_options INTERFACE -Wno-subobject-linkage)
endif()

# quenlark_tree_targets(<variable>): every target that the tree's folders define.
function(quenlark_tree_targets variable)
    set(found)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        list(APPEND found ${targets})
    endwhile()
    set(${variable} ${found} PARENT_SCOPE)
endfunction()

# quenlark_no_small_last_batch(<target>): when the target's sources pass a
# whole number of batches by an eighth of a batch or less, the batches grow
# to take them. A last batch of one or two sources parses the headers and
# generates the shared template code of a whole batch again: the test
# server's 33rd source alone took a third of the time of the 32 before it,
# and joined to them a tenth. More sources than that stay a batch of their
# own: past some 32 sources a batch costs more than its parts (the last 7
# of library/gui, joined to its other batches, took 7 s more of processor
# time; the last 11 of the rich-text tests, joined to their first 32, 20 s
# more).
function(quenlark_no_small_last_batch target)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
        return()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(mode ${target} UNITY_BUILD_MODE)
    get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
    if(NOT unity OR mode STREQUAL "GROUP" OR NOT size GREATER 0)
        return()
    endif()
    # The sources that join a batch: C++ sources without settings of their
    # own, as CMake picks them.
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(count 0)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "^\\$<")
            continue()
        endif()
        if(NOT IS_ABSOLUTE ${source})
            set(source ${folder}/${source})
        endif()
        set(batched TRUE)
        foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS
                         INCLUDE_DIRECTORIES)
            get_source_file_property(value ${source} TARGET_DIRECTORY ${target} ${property})
            if(value)
                set(batched FALSE)
            endif()
        endforeach()
        if(batched)
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    math(EXPR whole "${count} / ${size}")
    math(EXPR rest "${count} % ${size}")
    math(EXPR small "${size} / 8")
    if(whole GREATER 0 AND rest GREATER 0 AND rest LESS_EQUAL small)
        math(EXPR grown "(${count} + ${whole} - 1) / ${whole}")
        set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${grown})
    endif()
endfunction()

# -DQUENLARK_PROCESSOR_TIME_LOG=<file>: every compile and link of the build
# appends "<user seconds> <system seconds> <output>" to the file, so that the
# build's cost is read in processor time, which other work on a shared
# machine does not inflate as it does wall time (.ninja_log). Start from an
# empty file and a clean build folder; then, for instance,
#   awk '{s += $1 + $2} END {print s}' <file>         the whole build
#   awk '{print $1 + $2, $3}' <file> | sort -rn | head  the dearest outputs
# What is neither compiled nor linked (moc, protoc, rcc) is not in it: time
# the whole build for that (/usr/bin/time -f '%U %S' ninja ...).
set(QUENLARK_PROCESSOR_TIME_LOG "" CACHE FILEPATH
    "File to which each compile and link appends its processor time (empty: none)")

if(QUENLARK_PROCESSOR_TIME_LOG)
    find_program(QUENLARK_TIME_PROGRAM time PATHS /usr/bin NO_DEFAULT_PATH)
    if(NOT QUENLARK_TIME_PROGRAM)
        message(FATAL_ERROR "QUENLARK_PROCESSOR_TIME_LOG needs GNU time at /usr/bin/time")
    endif()
    set(launcher ${CMAKE_BINARY_DIR}/processor-time-launcher)
    file(GENERATE OUTPUT ${launcher}
         CONTENT "#!/bin/sh
# Runs a compile or a link and logs its processor time (cmake/ProcessorTime.cmake).
output=unknown
previous=
for arg do
    if [ \"$previous\" = -o ]; then output=$arg; fi
    previous=$arg
done
exec \"${QUENLARK_TIME_PROGRAM}\" -a -o \"${QUENLARK_PROCESSOR_TIME_LOG}\" -f \"%U %S $output\" \"$@\"
"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    # Before a launcher given already (ccache), whose time it then counts.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher} ${CMAKE_CXX_COMPILER_LAUNCHER})
    set(CMAKE_CXX_LINKER_LAUNCHER ${launcher} ${CMAKE_CXX_LINKER_LAUNCHER})
endif()

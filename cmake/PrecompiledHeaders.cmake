# Precompiled headers: the system's headers that most sources of a target
# include, parsed once per target instead of once per source. A build with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DCMAKE_UNITY_BUILD=OFF compiles every
# source on its own, which shows a source that leans on a header it does not
# include.
#
# GCC takes a precompiled header only when each macro defined on the command
# line that made it is defined the same way for the source that uses it, and a
# macro that the header tests is not defined for the source alone; otherwise
# -Winvalid-pch, an error under -Werror, names the macro.

set(QUENLARK_PCH_STANDARD
    <algorithm> <array> <chrono> <cstddef> <cstdint> <functional> <map> <memory> <optional> <set>
    <stdexcept> <string> <utility> <vector>)

# What every generated wire-record header includes.
set(QUENLARK_PCH_PROTOBUF
    <google/protobuf/arena.h>
    <google/protobuf/arenastring.h>
    <google/protobuf/extension_set.h>
    <google/protobuf/generated_enum_reflection.h>
    <google/protobuf/generated_message_reflection.h>
    <google/protobuf/generated_message_util.h>
    <google/protobuf/io/coded_stream.h>
    <google/protobuf/message.h>
    <google/protobuf/metadata_lite.h>
    <google/protobuf/repeated_field.h>
    <google/protobuf/unknown_field_set.h>)

set(QUENLARK_PCH_BOOST <boost/date_time/posix_time/posix_time.hpp>)

# Qt Widgets with Qt Gui and Qt Core beneath it.
set(QUENLARK_PCH_QT <QtWidgets>)

set(QUENLARK_PCH_GTEST <gmock/gmock.h> <gtest/gtest.h>)

# quenlark_precompile_headers(<target> <list>...): precompiles the headers of
# the named lists (STANDARD, PROTOBUF, BOOST, QT, GTEST) for the target.
function(quenlark_precompile_headers target)
    set(headers)
    foreach(list IN LISTS ARGN)
        list(APPEND headers ${QUENLARK_PCH_${list}})
    endforeach()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

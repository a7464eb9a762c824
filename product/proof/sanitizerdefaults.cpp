// Sanitizer settings compiled into the proof program of a sanitized build
// only. The tests start it for every page a window proves, hundreds of times
// a table: under the default 256 MB quarantine each program touched fresh
// pages for all it allocated, and its page faults cost more than its
// layout. The settings are those of the test programs
// (tests/support/sanitizer_defaults.cpp): 32 MB of freed memory still
// catches a use after a free of the page being proven.

extern "C" {

const char* __asan_default_options()
{
    return "quarantine_size_mb=32:malloc_context_size=8:allocator_release_to_os_interval_ms=-1";
}
}

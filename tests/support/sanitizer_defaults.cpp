// Sanitizer settings compiled into every test program, so that a test fails
// the same way whether CTest, a debugger or a developer's shell starts it.

extern "C" {

// The quarantine holds freed memory back from reuse, so that a use after the
// free is caught. At the default 256 MB a test that builds large bodies
// touches a quarter of a gigabyte of fresh pages and spends a fifth of its
// time in page faults; 32 MB still holds back the last few of its bodies.
// Each allocation keeps the stack that made it: eight frames name the
// project's caller under the toolkit's few, where the default thirty cost
// the toolkit-heavy tests a sixteenth of their time. Memory that leaves the
// quarantine stays with the program for its next allocations instead of
// going back to the system every few seconds: each return took a system call
// and a flush of the address tables, a tenth of a leaving table's processor
// time, for a program that asks for the same memory again at its next body.
// The sanitizer's record of the thread-local blocks of libraries loaded at
// run time (the toolkit's plugins) goes wrong with this system's C library:
// the leak check at the program's end read a block at a bad address and
// stopped the program, after every case had passed. Without the record those
// blocks are not searched for pointers, so a leak is never hidden by it: at
// worst memory held only there would be reported.
const char* __asan_default_options()
{
    return "detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_init_order=1:"
           "quarantine_size_mb=32:malloc_context_size=8:allocator_release_to_os_interval_ms=-1:"
           "intercept_tls_get_addr=0";
}

const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// Leaks that belong to the system's libraries, not to the project, and that
// stay allocated until the process exits.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
}

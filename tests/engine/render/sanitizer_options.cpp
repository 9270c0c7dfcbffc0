// LeakSanitizer defaults of the engine test binary.
//
// Mesa's GL driver is loaded at run time and keeps dynamic thread-local storage; this toolchain's
// LeakSanitizer misreads the main thread's dynamic TLS block on this glibc and crashes in its
// tracer at exit ("Tracer caught signal 11"), depending on the environment's size. Not tracking
// __tls_get_addr avoids that; the leak check itself stays on.
extern "C" const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }

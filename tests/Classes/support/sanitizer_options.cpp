// LeakSanitizer defaults of the game test binary (its drawing tests load Mesa's GL driver).
//
// Mesa keeps dynamic thread-local storage that this toolchain's LeakSanitizer misreads at exit
// ("Tracer caught signal 11"); not tracking __tls_get_addr avoids that, the leak check stays on.
extern "C" const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }

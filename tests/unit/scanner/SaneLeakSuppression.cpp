// SANE's test backend leaks a 64 KB buffer when its feeder runs empty. It is unloaded at
// sane_exit, which would leave the leak without a module name to suppress it by, so the
// tests keep it loaded (SaneTestEnvironment) and name it here for LeakSanitizer.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libsane-test.so\n";
}

// Every fuzz target ends at the first report of the undefined-behaviour sanitizer, so that the
// fuzzer keeps the input as a finding. The reports stay recoverable in the build only so that
// UBSAN_OPTIONS=suppressions=FILE can pass over known ones, which this default leaves working.
extern "C" const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

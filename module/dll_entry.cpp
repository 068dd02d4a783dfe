// The library entry the Windows loader calls. The module keeps no state that
// needs setting up or tearing down, and the DLL is linked without the C
// run-time's start-up code, so this is all that runs at load and unload.
extern "C" int __stdcall qorvelin_dll_entry(void* /*instance*/, unsigned long /*reason*/,
                                            void* /*reserved*/) {
  return 1;
}

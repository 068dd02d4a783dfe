// A loadable library without the module's exports, for the loader's errors.
extern "C" int qorvelin_no_module_here() {
  return 0;
}

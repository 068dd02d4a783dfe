// The format path for processors with AVX (built with -mavx).
#define QORVELIN_VARIANT avx
#define QORVELIN_VARIANT_ENTRY hebdate_format_avx
#include "module/hebdate_format_variant.inc"

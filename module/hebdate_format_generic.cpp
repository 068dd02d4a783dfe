// The format path for any x86-64 processor.
#define QORVELIN_VARIANT generic
#define QORVELIN_VARIANT_ENTRY hebdate_format_generic
#include "module/hebdate_format_variant.inc"

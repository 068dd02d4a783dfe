#pragma once
// The format path is compiled more than once, for different processor
// feature sets, into one module. Everything in the calendar and render layers
// lives in an inline namespace named by QORVELIN_VARIANT so that each
// compilation gets its own symbols and no inline function compiled for one
// instruction set can be picked by the linker for another.
#ifndef QORVELIN_VARIANT
#define QORVELIN_VARIANT generic
#endif

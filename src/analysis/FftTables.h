// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace korvex {

// The trigonometric tables and the bit-reversal permutation of the real FFT. All of them live
// in the caller's index work area and table area; nothing here allocates.
//
// Index work area: [0] twiddle table size nw, [1] cosine table size nc, [2...] bit-reversal
// offsets. Table area: nw twiddle values, then nc cosine values.

// Builds the twiddle table of nw floats (nw = n/4) at the start of the table area: taken as
// nw/2 complex values, entry q holds exp(i·2πq/(2nw)) before the table is put into
// bit-reversed order, so that block b of every butterfly stage finds its twiddle at entry b.
// Sets the size entries to nw and 1.
void MakeTwiddleTable(int32_t nw, int32_t* indexWork, float* twiddles);

// Builds the cosine table of nc floats (nc = n/4) for the real post-processing:
// c[j] = cos(2πj/n)/2 and c[nc-j] = sin(2πj/n)/2. Sets the second size entry to nc.
void MakeCosineTable(int32_t nc, int32_t* indexWork, float* cosines);

// Writes the bit-reversal offsets for `pairs` complex values (a power of two) into
// offsets[0...]: 2^floor(log2(pairs)/2) entries, never more than sqrt(pairs).
void MakeBitReversalOffsets(int32_t pairs, int32_t* offsets);

// How many offsets MakeBitReversalOffsets writes for `pairs`.
int32_t BitReversalOffsetCount(int32_t pairs);

// Puts `pairs` complex values (real part at the even index) into bit-reversed order, using
// offsets made by MakeBitReversalOffsets for the same count.
void BitReverse(int32_t pairs, const int32_t* offsets, float* data);

// Copies `pairs` complex values from input into output in bit-reversed order; input stays as
// it is. The same permutation as BitReverse, without swaps.
void BitReversedCopy(int32_t pairs, const int32_t* offsets, const float* input, float* output);

// The same copy, answering the sum of the 2·pairs input values in double precision, added in
// their order (the sum TmyFFT::Mean divides).
double BitReversedCopyAndSum(int32_t pairs, const int32_t* offsets, const float* input,
                             float* output);

} // namespace korvex

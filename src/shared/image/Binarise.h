#pragma once

#include "platform/bytes/Bytes.h"

namespace dtk::image {

// Size of the header and palette of a two-colour sheet image; also the whole size of the
// result for an undecodable or empty input.
inline constexpr int kBinarisedHeaderSize = 1078;

// Turns any sheet picture into an 8-bit bottom-up BMP whose palette entry 0 is black and
// entry 1 white: a pixel is dark (0) when blue + green + red < 3 * threshold, else light (1).
// The threshold is clamped to 255 above, and a negative one acts as 1 (0 stays 0).
// An input already in that form (bit count 8 at offset 28 and the black/white palette at 54)
// comes back as an identical copy. An uncompressed 24-bit BMP whose pixel data lies wholly
// inside the input is read in place; every other input (other depths, other formats,
// top-down or lying 24-bit headers) goes through the picture decoder, each band of rows
// binarised as the decoder hands it over, so the colour picture is never held whole.
// Undecodable input gives the 1078-byte image of width and height 0. The result is never
// empty; no read leaves the input.
Bytes binariseSheetImage(ByteView image, int threshold);

// The same into `out`, whose content is replaced while its memory is kept: a batch of sheets
// of one size sizes the output once and writes it without clearing it first. (Undecodable input
// lets the memory go, since a lying header may have claimed a huge picture.)
void binariseSheetImageInto(ByteView image, int threshold, Bytes& out);

} // namespace dtk::image

#pragma once

#include "core/files/streams.h"

// Whether an Ogg file is laid out as an encoder writes it: whole pages one
// behind the other from the start, each logical stream's pages in one run (a
// new stream begins only behind the end of the one before), and no capture
// pattern "OggS" anywhere but at the start of those pages. After the last
// page may come only bytes without "OggS", or one page cut short by the end of
// the file.
//
// Tremor's seek searches pages from arbitrary places of the file; on a file
// with pages inside pages, garbage between them or streams interleaved, it can
// join one page's header with another's body and corrupt memory. Only a file
// laid out so is given to it to seek in.
//
// Reads the stream once from its start, in pieces of bounded size; the
// position is moved.
bool ogg_pages_laid_out_cleanly(SeekableInputStream& in);

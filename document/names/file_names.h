#pragma once

#include <string>

// File names of recordings: made from a caller's name or a title, which are
// outside input, so a name can never reach another folder.

// folder joined with name + "." + ext, for a file that does not exist yet:
// - the name is cut at its end so that the whole path keeps to 250 characters,
//   and so that the file name (with room for a "~N") keeps to the host's 255
//   bytes in UTF-8;
// - the characters a file name cannot hold (< > : " / \ | ? *) and control
//   characters become blanks, and so do the dots that the name starts with,
//   while an empty name becomes one blank: no name starts with a dot, which
//   would hide the file on the host;
// - while the path exists, "~1", "~2", ... go before the dot.
std::wstring make_file_name(const std::wstring& folder, const std::wstring& name,
                            const std::wstring& ext);

// The path ends in ".mp3" or ".wav", in any case.
bool is_audio_file(const std::wstring& path);

// The path starts with the expanded main-memory documents folder, case included.
bool is_in_main_memory(const std::wstring& path);

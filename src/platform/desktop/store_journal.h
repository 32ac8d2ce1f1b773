// Reading the store's write-ahead journal on our own, before SQLite replays it. A save copies every
// journal frame into the file and then empties the journal; cut short between the two, it leaves a
// journal whose frames the file already holds. With a frame of such a journal damaged, SQLite replays
// only the frames before the damage, older pages over newer ones: the store silently goes back in time,
// or stops being sound. Seen here first, the journal can go aside and the file alone be used.
#pragma once

#include <string>

namespace desktop {

// True when the journal has a frame that fails its own checksum, and every page it holds (as its last
// intact frame of that page has it) is already in the file, byte for byte. False for a sound journal,
// for one whose frames are not all in the file yet, and for anything that cannot be read as a journal.
bool JournalDamagedAfterItsCopy(const std::string& storePath, const std::string& journalPath);

}  // namespace desktop

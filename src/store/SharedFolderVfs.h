#pragma once

// SQLite's own file access, with one difference for a catalogue in a folder
// that users share: a journal that SQLite would delete, but this user may
// not (in a sticky folder only its owner may delete a file), is emptied
// instead. An empty journal tells SQLite as plainly as a missing one that no
// write is pending. So a user can still finish a write, and play back the
// journal that another user's killed program left, though the folder keeps
// them from deleting each other's files and the catalogue.
namespace SharedFolderVfs {

// The name it is registered under (at the first call), for an SQLite URI's
// vfs parameter.
const char* Name();

} // namespace SharedFolderVfs

// Taking an edit of a project's objects back: the records its journal kept are put back
// (store_journal.h), and what lives beside the records follows them, the segment trees of the
// lines the edit touched and the project's bounds.
#pragma once

class wivStoreJournal;

// False, with nothing done, when the store of the edit is no longer open as it was.
bool wivJournal_Restore(wivStoreJournal& journal);

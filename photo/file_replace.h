// Rewriting a photo so that it is never lost: the new content goes into a new file beside the
// photo, which is renamed over it only once it is complete, keeping the photo's permissions.
#pragma once

#include <string>

// Whether the file (a link is followed to the file it names) is a regular file that may be
// replaced: it and its folder must each carry a write permission bit and be writable by the
// process. The bits are their read-only mark, honoured for every user, root included, who
// could otherwise write anything.
bool CanReplaceFile(const std::string& path);

// Replaces the file (a link is followed to the file it names) with the source's content, or with
// the bytes. False, leaving the file as it was, when CanReplaceFile says no or any step fails.
bool ReplaceFileWithCopy(const std::string& source, const std::string& target);
bool ReplaceFileWithBytes(const std::string& target, const std::string& bytes);

// Appends the source's whole content to an open file; false when it cannot be read or written.
bool CopyFileContent(const std::string& source, int fd);

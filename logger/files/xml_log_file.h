// Reading a log file of XML (GPX, TCX) through an expat reader: the file is handed to the
// parser piece by piece, never held whole, and a document that the file cuts short is told apart
// from one that is no well-formed XML.
#pragma once

#include "logger/files/xml_log_reader.h"

// How a read of a file through a reader went.
enum class XmlLogRead {
    kNotOpened,  // the file could not be opened, or the parser not made
    kFailed,     // reading failed, or the reader stopped
    kMalformed,  // the document is no well-formed XML (with namespaces, where the reader takes
                 // them so) from a place in it on (XmlLogReader::CloseEarlyEnd)
    kCutShort,   // well formed up to where the file ends, inside the document
    kWhole,
};

// Makes the reader's parser (without namespace processing: the reader keeps the namespaces) for
// the encoding the file's byte-order mark says (without one, expat goes by the
// document's first bytes and its declaration, so the ISO-8859-1 files of older devices are read
// too) and hands it every byte of the file, so that a cut last character is an error and not
// dropped.
XmlLogRead XmlLogFile_Parse(const char16_t* path, XmlLogReader& reader);

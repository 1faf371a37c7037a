/*
 * Plays the device end of a comma-separated text protocol. Answer splits one sentence body, picks
 * a handler by its head, and returns the reply bodies; an empty list means silence. The handlers
 * share m_state, so a value set through one command shows up in later queries. Downloads and
 * uploads span several calls: the outgoing buffer, its offset and m_sending carry a download from
 * announcement through each block, while the upload fields hold what ReceiveRaw needs to judge the
 * bytes that follow. Block data of a download never appears in the replies; it waits in
 * m_rawOutput for TakeRawOutput.
 */
#include "tests/fakes/fake_device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "logger/link/block_crc.h"

namespace {

std::vector<std::string> Split(const std::string& body) {
    // Starting with one empty field means even an empty body has a fields[0], which Answer reads
    // unchecked. Empty fields are kept: "A,,B" gives three.
    std::vector<std::string> fields(1);
    for (char c : body) {
        if (c == ',')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// A missing or non-numeric field reads as 0, so handlers can ask for optional arguments without
// checking the field count.
int Int(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size() ? std::atoi(fields[index].c_str()) : 0;
}

// Upper case without padding: 255 gives "FF". The cast to unsigned lets a checksum with its top
// bit set, passed in as a negative int, print as its eight hex digits.
std::string Hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

// A query the device does not know stays unanswered.
std::vector<std::string> IfKnown(const std::string& value, const std::string& reply) {
    if (value.empty()) return {};
    return {reply + "," + value};
}

// Unsigned parsing keeps all 32 bits of checksums and addresses, which Int could not hold.
uint32_t HexField(const std::vector<std::string>& fields, size_t index) {
    return index < fields.size()
               ? static_cast<uint32_t>(std::strtoul(fields[index].c_str(), nullptr, 16))
               : 0;
}

// A file that cannot be opened gives an empty string and no error; callers then act as if there
// were no data.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Crc(const std::string& bytes) {
    return BlockCrc(bytes.data(), bytes.size());
}

// Bytes of flash in one reply; as two hex digits each they make 4096 characters.
constexpr size_t kMemoryPiece = 2048;

}  // namespace

// The flash image is read once, here. The track files, in contrast, are read again at each
// announcement.
FakeDevice::FakeDevice(const FakeLoggerConfig& config) : m_state(config) {
    if (!config.flashImageFile.empty()) m_flash = ReadFile(config.flashImageFile);
}

// Hands over the bytes AnswerBlockRequest left. Take them before asking for another block's data,
// which replaces them.
std::string FakeDevice::TakeRawOutput() {
    return std::move(m_rawOutput);
}

// Fixed texts that do not depend on m_state. The static list is built once, so the returned
// reference stays valid.
const std::vector<std::string>& FakeDevice::SampleReplies() {
    static const std::vector<std::string> samples = {
        "PKWD852,INTRUDER", "PKWD611,INTRUDER", "PKWD861,999",      "PKWD865,00000-00",
        "PKWD859",          "PKWD860",          "PKWD863,INTRUDER", "PKWD866,2,9,9",
        "PKWD873,99",       "PKWD601,99",       "PKWD900,842,3",    "PKWD901,64,FFFF",
        "PMTK705,INTRUDER", "PMTK182,3,8,FFFF", "PMTK001,182,1,3",  "TAVIK001,5,INTRUDER",
    };
    return samples;
}

std::vector<std::string> FakeDevice::Answer(const std::string& body) {
    const Fields fields = Split(body);
    const std::string& head = fields[0];
    // Only the prefix is compared; the digits after it select the command, so "PKWD810" gives 810.
    // The head stays in the fields, which puts the first argument at index 1.
    if (head.compare(0, 4, "PKWD") == 0) return AnswerMaker(std::atoi(head.c_str() + 4), fields);
    if (head == "PMTK605") return IfKnown(m_state.firmware, "PMTK705");
    if (head == "PMTK182") return AnswerChipset(fields);
    if (head == "TAVIK241") return AnswerTavik(fields);
    return {};
}

std::vector<std::string> FakeDevice::AnswerMaker(int number, const Fields& f) {
    auto& s = m_state;
    // Used by 841 and 842 only: a first argument of 1 stores field 3, anything else queries.
    // "PKWD842,1,0,1" sets overwrite to 1.
    const bool setting = Int(f, 1) == 1;
    switch (number) {
        case 810:
            return IfKnown(s.modelId, "PKWD852");
        case 711:
            return IfKnown(s.variant, "PKWD611");
        case 829:
            return IfKnown(s.version, "PKWD861");
        case 832:
            return IfKnown(s.partNumber, "PKWD865");
        case 826:
            return {"PKWD859"};
        case 827:
            return {"PKWD860"};
        case 828:
            return {};
        case 830:
            // The name is a single field, so it ends at the first comma, and a command without one
            // clears it. TAVIK241 commands 4 and 5 share this name.
            s.userName = f.size() > 1 ? f[1] : "";
            return {"PKWD862"};
        case 831:
            return {"PKWD863," + s.userName};
        case 833:
            return {"PKWD866," + std::to_string(s.logMethod) + "," + std::to_string(s.logPeriod) +
                    "," + std::to_string(s.logSpacing)};
        case 834:
            // All three values are replaced together; "PKWD834,1" also sets period and spacing to
            // 0.
            s.logMethod = Int(f, 1);
            s.logPeriod = Int(f, 2);
            s.logSpacing = Int(f, 3);
            return {"PKWD867"};
        case 836:
            return {"PKWD869," + std::to_string(s.feet)};
        case 842:
            if (!setting) return {"PKWD872,0," + std::to_string(s.overwrite)};
            s.overwrite = Int(f, 3);
            return {"PKWD900,842,3"};
        case 841:
            if (!setting) return {"PKWD871,0," + std::to_string(s.sportMode)};
            s.sportMode = Int(f, 3);
            return {"PKWD900,841,3"};
        case 839:
            // Only the counters are reset. m_flash keeps its contents, so ReadMemory still returns
            // the image afterwards.
            s.memoryPercent = s.memoryUsed = s.recordCount = 0;
            return {"PKWD870"};
        case 709:
            return {"PKWD873," + std::to_string(s.memoryPercent)};
        case 700:
            return {"PKWD900,700,3"};
        case 701:
            return {"PKWD601," + std::to_string(s.trackCount)};
        case 900:
            return AnswerBlockRequest(f);
        case 901:
        case 902:
            return AnswerUpload(number, f);
        case 702:
            // The first record and the record count come from the sentence; 64 and 32 are the
            // record sizes in bytes that turn them into file positions.
            return AnnounceBlock(702, s.trackIndexFile, 64, Int(f, 1), Int(f, 2));
        case 703:
            return AnnounceBlock(703, s.trackRecordsFile, 32, Int(f, 1), Int(f, 2));
        case 704:
            return {"PKWD604,1"};
        case 707:
            return {"PKWD900,707,3"};
        case 708:
            return {"PKWD900,708,3"};
        case 710:
            return {"PKWD610," + std::to_string(s.userProfile[0]) + "," +
                    std::to_string(s.userProfile[1]) + "," + std::to_string(s.userProfile[2])};
        default:
            return {};
    }
}

std::vector<std::string> FakeDevice::AnswerChipset(const Fields& f) {
    auto& s = m_state;
    const int sub = Int(f, 1);
    const int item = Int(f, 2);
    if (sub == 2) {
        std::string value;
        switch (item) {
            case 3:
                value = std::to_string(s.logInterval);
                break;
            case 4:
                value = std::to_string(s.logDistance);
                break;
            case 6:
                value = std::to_string(s.overwriteMode);
                break;
            case 8:
                // Memory used and record count go out in hex, unlike the decimal log settings:
                // 4096 is sent as "1000".
                value = Hex(s.memoryUsed);
                break;
            case 9:
                value = s.flashId;
                break;
            case 10:
                value = Hex(s.recordCount);
                break;
            default:
                return {};
        }
        // Only flashId can be empty here, so it is the one known item that may go unanswered.
        return IfKnown(value, "PMTK182,3," + std::to_string(item));
    }
    if (sub == 1) {
        const int value = Int(f, 3);
        switch (item) {
            case 3:
                s.logInterval = value;
                break;
            case 4:
                s.logDistance = value;
                break;
            case 6:
                s.overwriteMode = value;
                break;
            default:
                return {};
        }
        return {"PMTK001,182,1,3"};
    }
    if (sub == 6) {
        s.memoryPercent = s.memoryUsed = s.recordCount = 0;
        return {"PMTK001,182,6,3"};
    }
    if (sub == 7) return ReadMemory(HexField(f, 2), HexField(f, 3));
    // The new speed is only noted; no acknowledgement is sent.
    if (sub == 14) m_listeningBaud = Int(f, 2);
    return {};
}

std::vector<std::string> FakeDevice::ReadMemory(uint32_t address, uint32_t count) const {
    static const char kDigits[] = "0123456789ABCDEF";
    std::vector<std::string> replies;
    // The 64-bit sum keeps a range that ends at the top of the 32-bit address space from wrapping.
    // Counts are rounded up to whole pieces: 3000 bytes from address 0 ask for two.
    for (uint64_t at = address; at < uint64_t(address) + count; at += kMemoryPiece) {
        // A piece is sent whole or not at all. With a 5000-byte image, those at 0 and 2048 go out,
        // and the one at 4096 would need 6144 bytes.
        if (at + kMemoryPiece > m_flash.size()) break;
        std::string reply = "PMTK182,8," + Hex(static_cast<int>(at)) + ",";
        for (size_t i = 0; i < kMemoryPiece; ++i) {
            // Without the unsigned type, bytes from 0x80 up could become negative indexes into
            // kDigits.
            const auto byte = static_cast<unsigned char>(m_flash[at + i]);
            reply += kDigits[byte >> 4];
            reply += kDigits[byte & 15];
        }
        replies.push_back(std::move(reply));
    }
    // The acknowledgement comes last and is sent even when no piece fitted.
    replies.push_back("PMTK001,182,7,3");
    return replies;
}

std::vector<std::string> FakeDevice::AnswerTavik(const Fields& f) {
    auto& s = m_state;
    const int sub = Int(f, 1);
    // Each acknowledgement repeats the subcommand, and queries append their value: "TAVIK001,5,"
    // and the name.
    const std::string ack = "TAVIK001," + std::to_string(sub);
    switch (sub) {
        case 1:
        case 2:
        case 6:
            return {ack};
        case 4:
            s.userName = f.size() > 2 ? f[2] : "";
            return {ack};
        case 5:
            return {ack + "," + s.userName};
        case 8:
            return {ack + "," + std::to_string(s.tavikLogMode)};
        case 9:
            s.tavikLogMode = Int(f, 2);
            return {ack};
        case 11:
            return {ack + "," + std::to_string(s.feet)};
        default:
            return {};
    }
}

std::vector<std::string> FakeDevice::AnnounceBlock(int command, const std::string& file,
                                                   int recordSize, int first, int count) {
    const std::string records = file.empty() ? std::string() : ReadFile(file);
    // substr throws if its start lies past the end, hence the limit; it shortens an overlong count
    // itself. With 64-byte records in a 200-byte file, first 1 and count 5 give the 136 bytes from
    // 64 on.
    const size_t start = std::min(records.size(), static_cast<size_t>(first) * recordSize);
    m_outgoing = records.substr(start, static_cast<size_t>(count) * recordSize);
    m_outgoingOffset = 0;
    // An empty selection is still announced, with length 0, but stays idle, so a request to start
    // the transfer gets no answer.
    m_sending = m_outgoing.empty() ? Sending::kIdle : Sending::kAnnounced;
    return {"PKWD900," + std::to_string(command) + ",3",
            "PKWD901," + std::to_string(m_outgoing.size()) + "," +
                Hex(static_cast<int>(Crc(m_outgoing)))};
}

int FakeDevice::CurrentBlockLength() const {
    const size_t left = m_outgoing.size() - m_outgoingOffset;
    // The last block may be shorter: 1000 bytes in blocks of 512 go as 512 and 488. The minimum of
    // 1 keeps a block size of zero or less from stalling the transfer.
    return static_cast<int>(std::min(left, static_cast<size_t>(std::max(1, m_state.blockSize))));
}

std::vector<std::string> FakeDevice::BlockHeader() const {
    const std::string block = m_outgoing.substr(m_outgoingOffset, CurrentBlockLength());
    return {"PKWD902," + std::to_string(m_outgoingOffset) + "," + std::to_string(block.size()) +
            "," + Hex(static_cast<int>(Crc(block)))};
}

// PKWD900,901,3 ready for the transfer; PKWD900,902,3 send the block's data, or (after the
// data) the next block; PKWD900,902,2 announce the block again.
std::vector<std::string> FakeDevice::AnswerBlockRequest(const Fields& f) {
    const int command = Int(f, 1);
    const int result = Int(f, 2);
    if (command == 901 && result == 3 && m_sending == Sending::kAnnounced) {
        m_sending = Sending::kHeaderSent;
        return BlockHeader();
    }
    if (command != 902 || m_sending == Sending::kIdle || m_sending == Sending::kAnnounced)
        return {};
    // The offset has not moved yet, whether or not the data was sent, so the same block is
    // announced again.
    if (result == 2) {
        m_sending = Sending::kHeaderSent;
        return BlockHeader();
    }
    if (result != 3) return {};
    // The same request means two things: after a header it asks for the data, after the data it
    // accepts the block and moves on.
    if (m_sending == Sending::kHeaderSent) {
        m_sending = Sending::kDataSent;
        m_rawOutput = m_outgoing.substr(m_outgoingOffset, CurrentBlockLength());
        return {};
    }
    // CurrentBlockLength depends on the offset, so this adds the length of the block just sent.
    // For 1000 bytes in blocks of 512 the offset goes to 512, then 1000, where the transfer ends
    // in silence.
    m_outgoingOffset += CurrentBlockLength();
    if (m_outgoingOffset >= m_outgoing.size()) {
        m_sending = Sending::kIdle;
        return {};
    }
    m_sending = Sending::kHeaderSent;
    return BlockHeader();
}

// PKWD901,length,crc announces an upload; PKWD902,offset,length,crc one of its blocks, whose
// data follows the acknowledgement.
std::vector<std::string> FakeDevice::AnswerUpload(int number, const Fields& f) {
    if (number == 901) {
        // A new announcement drops whatever an unfinished upload had gathered.
        m_upload.clear();
        m_uploadLength = Int(f, 1);
        m_uploadCrc = HexField(f, 2);
        return {"PKWD900,901,3"};
    }
    // Raw data carries no position or checksum of its own, so ReceiveRaw relies on these values
    // from the latest block header.
    m_uploadBlockOffset = Int(f, 1);
    m_uploadBlockLength = Int(f, 2);
    m_uploadBlockCrc = HexField(f, 3);
    return {"PKWD900,902,3"};
}

// Returns notes on what arrived, such as "upload block 0 512 ok". A wrong checksum changes only
// the note; the bytes are stored all the same.
std::vector<std::string> FakeDevice::ReceiveRaw(const std::string& bytes) {
    auto verdict = [](bool ok) { return ok ? std::string(" ok") : std::string(" bad-crc"); };
    std::vector<std::string> notes = {"upload block " + std::to_string(m_uploadBlockOffset) + " " +
                                      std::to_string(bytes.size()) +
                                      verdict(Crc(bytes) == m_uploadBlockCrc)};
    m_uploadBlockLength = 0;
    // Growing the buffer first lets replace overwrite in place, so a block sent again does not
    // lengthen the upload.
    if (m_upload.size() < m_uploadBlockOffset + bytes.size())
        m_upload.resize(m_uploadBlockOffset + bytes.size());
    m_upload.replace(m_uploadBlockOffset, bytes.size(), bytes);
    // Completion is judged by size alone; the checksum of the whole only decides the note.
    if (m_upload.size() == static_cast<size_t>(m_uploadLength)) {
        notes.push_back("upload " + std::to_string(m_uploadLength) +
                        verdict(Crc(m_upload) == m_uploadCrc));
        if (!m_state.uploadFile.empty()) {
            // Append mode puts successive uploads one after another in the same file.
            std::ofstream out(m_state.uploadFile, std::ios::binary | std::ios::app);
            out << m_upload;
        }
        m_upload.clear();
    }
    return notes;
}

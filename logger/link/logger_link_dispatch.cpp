// The reply dispatcher: which sentence answers which waiting exchange. It runs on the reader
// thread only; whatever does not answer the exchange being waited for is ignored.
#include <cstring>

#include "logger/link/logger_link.h"
#include "logger/link/sentence_numbers.h"

namespace {

struct ReplyRow {
    int number;     // the reply's number, or the sub-command, item or command it answers
    int waitState;  // moved to waitState + 1
    int fields;     // exact field count asked for (and, with it, success); 0 any
    bool keep;      // the reply's fields are kept for the caller
};

constexpr ReplyRow kType1Rows[] = {
    {1, 65, 0, false}, {6, 67, 0, false}, {2, 69, 0, false}, {4, 71, 0, false},
    {5, 73, 3, true},  {8, 75, 3, true},  {9, 77, 0, false}, {11, 79, 3, true},
};

constexpr ReplyRow kProprietaryRows[] = {
    {852, 1, 2, true},  {611, 3, 2, true},   {861, 5, 2, true},   {865, 7, 2, true},
    {859, 9, 0, false}, {860, 13, 0, false}, {862, 15, 0, false}, {863, 17, 2, true},
    {866, 19, 4, true}, {867, 21, 0, false}, {869, 23, 2, true},  {872, 25, 3, true},
    {871, 29, 3, true}, {870, 33, 0, false}, {873, 35, 2, true},  {601, 39, 2, true},
    {604, 45, 2, true}, {610, 55, 0, true},  {901, 41, 0, true},  {901, 43, 0, true},
};

// PKWD900 acknowledgements. Rows with 3 fields also need the result field 2 to be 3.
constexpr ReplyRow kAcknowledgementRows[] = {
    {700, 37, 3, true},  {707, 51, 3, false}, {708, 53, 3, false}, {901, 57, 3, false},
    {902, 59, 3, false}, {842, 27, 0, false}, {841, 31, 0, false},
};

// Log items answered by PMTK182,3,item,value, by the state that waits for each.
constexpr ReplyRow kLogItemRows[] = {
    {3, 91, 4, true}, {4, 93, 4, true},  {6, 95, 4, true},
    {8, 97, 4, true}, {10, 99, 4, true}, {9, 101, 4, true},
};

constexpr int kBlockHeaderWait = 63;
constexpr int kMemoryReadWait = 107;
constexpr int kMemoryReadDone = 108;
constexpr int kMemoryReadShort = 109;
constexpr int kMemoryReadRefused = 110;
constexpr int kAckSuccess = 3;

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A reply's number: the digits after its talker.
int ReplyNumber(const std::string& field0, size_t talkerLength) {
    return ReadDecimalField(std::string_view(field0).substr(talkerLength));
}

// The row for the reply's number that waits in the given state; null when none.
template <size_t N>
const ReplyRow* FindRow(const ReplyRow (&rows)[N], int number, int waitState) {
    for (const auto& row : rows) {
        if (row.number == number && row.waitState == waitState) return &row;
    }
    return nullptr;
}

}  // namespace

bool LoggerLink::Advance(int from, int to) {
    return m_waitState.compare_exchange_strong(from, to, std::memory_order_acq_rel);
}

bool LoggerLink::AdvanceKeeping(int from, int to) {
    if (m_waitState.load(std::memory_order_acquire) != from) return false;
    KeepFields();
    return Advance(from, to);
}

void LoggerLink::KeepFields() {
    m_replyFields = std::move(m_sentenceFields);
    m_sentenceFields.clear();
}

void LoggerLink::DispatchReply() {
    if (m_sentenceFields.empty()) return;
    const std::string& talker = m_sentenceFields[0];
    if (StartsWith(talker, "TAVIK")) {
        OnType1Reply();
    } else if (StartsWith(talker, "PKWD")) {
        OnProprietaryReply();
    } else if (StartsWith(talker, "PMTK")) {
        OnMtkReply();
    }
}

bool LoggerLink::Answer(int waitState, int fields, bool keep, bool succeeded) {
    const int count = static_cast<int>(m_sentenceFields.size());
    if (fields && (count != fields || !succeeded)) return false;
    return keep ? AdvanceKeeping(waitState, waitState + 1) : Advance(waitState, waitState + 1);
}

bool LoggerLink::OnType1Reply() {
    if (ReplyNumber(m_sentenceFields[0], 5) != 1 || m_sentenceFields.size() < 2) return false;
    const ReplyRow* row =
        FindRow(kType1Rows, ReadDecimalField(m_sentenceFields[1]), GetWaitState());
    return row && Answer(row->waitState, row->fields, row->keep, true);
}

bool LoggerLink::OnProprietaryReply() {
    const int count = static_cast<int>(m_sentenceFields.size());
    const int number = ReplyNumber(m_sentenceFields[0], 4);
    if (number == 900) return OnAcknowledgement();
    if (number == 902) {
        if (count != 4 || GetWaitState() != kBlockHeaderWait) return false;
        const int length = ReadDecimalField(m_sentenceFields[2]);
        m_blockLength.store(length, std::memory_order_relaxed);
        m_blockCrc.store(ReadHexField(m_sentenceFields[3]), std::memory_order_relaxed);
        KeepFields();
        // The reader collects the block itself, so the caller never writes the receive state.
        // A block longer than the caller still expects is announced to it but not collected.
        EndWait(true);
        if (length > 0 && length <= m_blockLimit.load(std::memory_order_acquire))
            m_receiveState.store(kReceiveBlock, std::memory_order_release);
        if (Advance(kBlockHeaderWait, kBlockHeaderWait + 1)) return true;
        m_receiveState.store(kReceiveHunt, std::memory_order_release);
        return false;
    }
    const ReplyRow* row = FindRow(kProprietaryRows, number, GetWaitState());
    return row && Answer(row->waitState, row->fields, row->keep, true);
}

bool LoggerLink::OnAcknowledgement() {
    const int count = static_cast<int>(m_sentenceFields.size());
    if (count < 2) return false;
    const int command = ReadDecimalField(m_sentenceFields[1]);
    const bool succeeded = count > 2 && ReadDecimalField(m_sentenceFields[2]) == kAckSuccess;
    // The track index and track records are acknowledged first; their block announcement
    // (PKWD901) moves the state.
    if (command == 702 || command == 703)
        return count == 3 && succeeded && GetWaitState() == (command == 702 ? 41 : 43);
    const ReplyRow* row = FindRow(kAcknowledgementRows, command, GetWaitState());
    return row && Answer(row->waitState, row->fields, row->keep, succeeded);
}

bool LoggerLink::OnMtkReply() {
    const int count = static_cast<int>(m_sentenceFields.size());
    const int number = ReplyNumber(m_sentenceFields[0], 4);
    if (number == 705) return count > 1 && AdvanceKeeping(81, 82);
    if (number == 182) {
        if (count <= 2) return false;
        const int sub = ReadDecimalField(m_sentenceFields[1]);
        if (sub == 8) return OnMemoryData();
        if (sub != 3 || count != 4) return false;
        const ReplyRow* row =
            FindRow(kLogItemRows, ReadDecimalField(m_sentenceFields[2]), GetWaitState());
        return row && Answer(row->waitState, row->fields, row->keep, true);
    }
    if (number == 1) {
        if (count < 4 || ReadDecimalField(m_sentenceFields[1]) != 182) return false;
        if (ReadDecimalField(m_sentenceFields[3]) != kAckSuccess) {
            // A memory read the device will not serve: asking again gets the same answer.
            return ReadDecimalField(m_sentenceFields[2]) == 7 &&
                   Advance(kMemoryReadWait, kMemoryReadRefused);
        }
        switch (ReadDecimalField(m_sentenceFields[2])) {
            case 1:
                return Advance(85, 86) || Advance(87, 88) || Advance(89, 90);
            case 6:
                return Advance(105, 106);
            case 7: {
                const bool complete = m_readNext.load(std::memory_order_acquire) >=
                                      m_readLast.load(std::memory_order_acquire);
                return Advance(kMemoryReadWait, complete ? kMemoryReadDone : kMemoryReadShort);
            }
            default:
                return false;
        }
    }
    return false;
}

bool LoggerLink::OnMemoryData() {
    if (m_sentenceFields.size() != 4 || GetWaitState() != kMemoryReadWait) return false;
    const std::string& digits = m_sentenceFields[3];
    if (digits.size() / 2 != static_cast<size_t>(kMemoryPieceSize)) return false;
    const uint32_t address = ReadHexField(m_sentenceFields[2]);
    const uint32_t next = m_readNext.load(std::memory_order_acquire);
    // Only what the request asked for: a piece reaching past the window is not taken.
    const uint64_t pieceLast = uint64_t(address) + kMemoryPieceSize - 1;
    if (address != next || pieceLast > m_readLast.load(std::memory_order_acquire)) return false;
    // A digit that is no hex digit would read as some byte the device never held; the piece
    // is asked for again instead.
    uint8_t piece[kMemoryPieceSize];
    if (!DecodeHexPairs(digits, piece)) return false;
    AppendBlockBytes(piece, kMemoryPieceSize);
    m_readNext.store(next + kMemoryPieceSize, std::memory_order_release);
    return true;
}

// The XML tree reader and the checked parser on files of 8 MB up to 128 MB made of one huge
// text, one huge attribute value, one huge element name, deep nesting of mixed content, or a
// track of small elements whose values all differ. The time per megabyte must stay flat as the
// file grows: nothing may scan again what it has already seen, which would make it grow with
// the size (16 times from 8 to 128 MB). Beside each runs expat alone on the same bytes, in the
// same process, as the baseline; the time per megabyte may grow at most twice as much as
// expat's from the smallest file to the largest.
//
// Usage: bench_xml_readers [largest MB [rounds]]   (default 128 MB, 3 rounds)
#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/xml_checked_parser.h"
#include "base/xml_tree_reader.h"
#include "bench/bench_folder.h"
#include "platform/utf16.h"

namespace {

constexpr double kMB = 1024.0 * 1024.0;

// Processor time of the process, page faults included: on a machine shared with other work it
// varies far less than the wall clock.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

enum class Shape { kText, kAttribute, kName, kNesting, kTrack };
const char* const kShapeNames[] = {"text", "attribute", "name", "nesting", "track"};

// A document of about n units (ASCII, so one byte a unit in UTF-8).
std::string Document(Shape shape, size_t n) {
    std::string doc;
    doc.reserve(n + 64);
    switch (shape) {
        case Shape::kText:
            doc = "<r>" + std::string(n, 'x') + "</r>";
            break;
        case Shape::kAttribute:
            doc = "<r a=\"" + std::string(n, 'x') + "\"/>";
            break;
        case Shape::kName:
            doc = "<" + std::string(n, 'n') + "/>";
            break;
        case Shape::kNesting: {
            // Mixed content: a character after every start and every end tag. Names of 32 units
            // keep the tree within memory at 128 MB while the depth still runs to a million.
            const std::string name = "level" + std::string(27, 'l');
            const size_t depth = n / (2 * name.size() + 7);
            for (size_t i = 0; i < depth; ++i) doc += "<" + name + ">t";
            for (size_t i = 0; i < depth; ++i) doc += "</" + name + ">u";
            doc.pop_back();
            break;
        }
        case Shape::kTrack:
            // A recorded track: millions of small elements whose values all differ.
            doc = "<gpx><trk><trkseg>\n";
            for (long i = 0; doc.size() < n; ++i) {
                const std::string k = std::to_string(i);
                doc += "<trkpt lat=\"47." + k + "\" lon=\"8." + k + "7\"><ele>" + k +
                       ".5</ele><time>2009-03-05T" + k + "Z</time></trkpt>\n";
            }
            doc += "</trkseg></trk></gpx>";
            break;
    }
    return doc;
}

bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string Utf16File(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 * ascii.size() + 2);
    for (char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

// Each gives its time in seconds, or -1 when the file was not read whole.
double TreeReader(const std::string& path) {
    const double start = CpuSeconds();
    quvoXmlParser reader;
    const std::u16string wide = platform::FromUtf8(path);
    const bool ok = reader.ParseFile(wide.c_str(), nullptr);
    return ok ? CpuSeconds() - start : -1;
}

double CheckedParser(const std::string& path) {
    const double start = CpuSeconds();
    quvoXParser_C parser(nullptr, nullptr);
    const std::u16string wide = platform::FromUtf8(path);
    const bool ok = parser.ParseFile(wide.c_str());
    return ok ? CpuSeconds() - start : -1;
}

// The file read and handed to expat at once, without handlers.
double Expat(const std::string& path, const char* encoding) {
    const double start = CpuSeconds();
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(std::filesystem::file_size(path));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    XML_Parser parser = XML_ParserCreate(encoding);
    const size_t skip = encoding ? 2 : 0;  // the mark of the UTF-16 file
    const bool ok =
        in && XML_Parse(parser, bytes.data() + skip, static_cast<int>(bytes.size() - skip),
                        XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok ? CpuSeconds() - start : -1;
}

// Best times of one reader and of expat alone on its files.
struct Row {
    double reader = 1e30;
    double expat = 1e30;
};

// How much the reader's time per MB grew from the smallest file to the largest, over how much
// expat's own grew: the caches hold much of an 8 MB file but little of a larger one, so expat
// too is faster per MB on the small files. Near 1 for a reader that is linear like expat; a
// reader that scans again what it has seen gives 16 from 8 to 128 MB.
struct Growth {
    double first = 0;  // reader's per MB over expat's, smallest file
    double last = 0;   // the same, largest file
    double Factor() const { return first > 0 ? last / first : 0; }
};

}  // namespace

int main(int argc, char** argv) {
    const int largest = argc > 1 ? std::max(8, std::atoi(argv[1])) : 128;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string folder = benchfolder::Make("bench-xml");
    if (folder.empty()) return 1;
    const std::string utf8Path = std::string(folder) + "/doc.xml";
    const std::string utf16Path = std::string(folder) + "/doc16.xml";

    std::printf(
        "processor ms per MB of file, best of %d rounds; expat alone on the same bytes beside it\n",
        rounds);
    std::printf("%-10s %6s  %12s %8s  %12s %8s\n", "shape", "MB", "tree reader", "expat", "checked",
                "expat");
    std::map<Shape, Growth> treeGrowth, checkedGrowth;
    bool ok = true;
    for (Shape shape :
         {Shape::kText, Shape::kAttribute, Shape::kName, Shape::kNesting, Shape::kTrack}) {
        for (int mb = 8; mb <= largest && ok; mb *= 2) {
            const size_t bytes = static_cast<size_t>(mb) * 1024 * 1024;
            {
                const std::string doc = Document(shape, bytes);
                ok =
                    Write(utf8Path, doc) && Write(utf16Path, Utf16File(Document(shape, bytes / 2)));
            }
            Row tree, checked;
            for (int r = 0; r < rounds && ok; ++r) {
                const double t[] = {TreeReader(utf8Path), Expat(utf8Path, nullptr),
                                    CheckedParser(utf16Path), Expat(utf16Path, "UTF-16")};
                ok = std::all_of(std::begin(t), std::end(t), [](double s) { return s >= 0; });
                tree = {std::min(tree.reader, t[0]), std::min(tree.expat, t[1])};
                checked = {std::min(checked.reader, t[2]), std::min(checked.expat, t[3])};
            }
            if (!ok) break;
            const double mb8 = std::filesystem::file_size(utf8Path) / kMB;
            const double mb16 = std::filesystem::file_size(utf16Path) / kMB;
            std::printf("%-10s %6d  %12.2f %8.2f  %12.2f %8.2f\n",
                        kShapeNames[static_cast<int>(shape)], mb, 1000 * tree.reader / mb8,
                        1000 * tree.expat / mb8, 1000 * checked.reader / mb16,
                        1000 * checked.expat / mb16);
            for (auto [growth, row] :
                 {std::pair{&treeGrowth[shape], tree}, std::pair{&checkedGrowth[shape], checked}}) {
                (mb == 8 ? growth->first : growth->last) = row.reader / row.expat;
            }
        }
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a file was not read whole\n");
        return 1;
    }
    std::printf("\ngrowth of the time per MB from 8 to %d MB, over that of expat (limit 2.00)\n",
                largest);
    double worst = 0;
    for (const auto& [shape, growth] : treeGrowth) {
        const double tree = growth.Factor();
        const double checked = checkedGrowth[shape].Factor();
        std::printf("%-10s  tree reader %5.2f  checked %5.2f\n",
                    kShapeNames[static_cast<int>(shape)], tree, checked);
        worst = std::max({worst, tree, checked});
    }
    return worst <= 2.0 ? 0 : 2;
}
